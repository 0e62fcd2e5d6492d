// The world's per-frame character step: where each character of the set hangs (the character
// layer or a coloured light group), who is left out, the layers updated around it, and the
// map-object refresh with its swept bounds and far object groups.

#include "client/world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharLook.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/SkillAreaMark.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/tests/ColourStateTables.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The abnormal states of the tests: the two that take a character out of the scene, and 31
// of kind 1 whose view rows give 31 different colours (red = 1 + index, blue = 0x40).
constexpr std::uint16_t kState459 = 1;
// The view row of this state, like that of state 459, carries colour 0, so neither can move a
// character into a light group. What the tests see of these two states is the leaving out alone.
constexpr std::uint16_t kState460 = 2;
// The colour states take the ids 10 to 40, clear of the two ids above, so one table can hold them
// all without a duplicate.
constexpr std::uint16_t kFirstColourState = 10;
// One more than World::kLightGroupCount. The test of the thirty-first colour needs exactly one
// colour too many, so this number has to follow if the count of groups changes.
constexpr std::uint32_t kColourCount = 31;

// The key has red in its lowest byte and blue in its third: index 0 gives 0x400001, index 30 gives
// 0x40001F. The red part stays far below the blue bits, so the OR cannot mix them, and no key is
// 0, the value a character without a colour reports.
std::uint32_t KeyOfColourState(std::uint32_t uiIndex) {
    return (1 + uiIndex) | 0x400000u;
}

using colourstate::Row;
using colourstate::StateRow;
using colourstate::ViewRow;
using colourstate::WriteAndLoad;

// The world is one object for the whole process. What a test puts into it is still there for the
// next one unless TearDown takes it out.
World& TheWorld() {
    return World::GetInstance();
}

// Records the effect steps it is asked for.
class EffectStepHooks : public WorldGameHooks {
public:
    // Keeps each time in call order, so a test can check the number of calls as well as the value
    // passed.
    void UpdateEffects(float fTime) override { m_kTimes.push_back(fTime); }
    std::vector<float> m_kTimes;
};

// Prepares the process-wide objects the character step reads: the character manager, the two
// abnormal-state tables, the frame clock and the world. A derived fixture must run this SetUp
// before its own additions and this TearDown after its own clean-up.
class WorldCharacterTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembered so that TeardDown shuts the library down only if this fixture started it.
        // When something else in the process had started it already, it is left running.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(m_kFolder.IsValid());
        // Each state needs a row in both tables under the same id: the state row gives its kind,
        // the view row its colour. The loop below adds such pairs for the colour states.
        std::vector<Row> kStates = {StateRow(kState459, 459), StateRow(kState460, 460)};
        std::vector<Row> kViews = {ViewRow(kState459, 0), ViewRow(kState460, 0)};
        for (std::uint32_t ui = 0; ui < kColourCount; ui++) {
            const std::uint16_t usId = static_cast<std::uint16_t>(kFirstColourState + ui);
            kStates.push_back(StateRow(usId, 1));
            kViews.push_back(ViewRow(usId, KeyOfColourState(ui)));
        }
        ASSERT_TRUE(WriteAndLoad<AbStateTableHolder>(m_kFolder, kStates));
        ASSERT_TRUE(WriteAndLoad<AbStateViewHolder>(m_kFolder, kViews));
        // Tests that move the clock leave their last time behind, so each test starts again from
        // 0.
        PublishFrameTime(0.0f);
        // The tests of the plain fixture run without a camera, which lets them place characters at
        // the origin and still expect them in the scene. WorldCameraCharacterTest creates its
        // camera after this step.
        TheWorld().ReleaseCamera();
    }

    // The order matters. The world lets go of its characters and objects before the character
    // manager removes the characters, and the scene library is shut down after everything else
    // here. A new piece of world state that a test changes needs its reset in this list.
    void TearDown() override {
        World& kWorld = TheWorld();
        kWorld.ClearCharNodes();
        kWorld.ClearAnimatedObjects();
        kWorld.ReleaseCamera();
        // Undoes the lock set by the tracing test; otherwise later tests would write trace lines
        // as well.
        kWorld.SetCameraLocked(0);
        kWorld.SetSkillAreaMark(nullptr);
        // The hook objects are locals of the tests and are gone when this runs, so the pointers to
        // them must not reach the next test.
        SetCharSocialHooks(nullptr);
        kWorld.SetCurrentMapName(Name12("nonMap"));
        kWorld.ReleaseLayers();
        SetWorldGameHooks(nullptr);
        CharManager::GetInstance().RemoveEverything();
        // The two holders were filled from this test's own folder. They are emptied here so that
        // the next SetUp loads its tables into fresh ones.
        AbStateTableHolder::ReleaseInstance();
        AbStateViewHolder::ReleaseInstance();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Player
    //   A listed player at kAt in the world's character set.
    static Char* Player(const NiPoint3& kAt) {
        // All bytes of the entry are zero except byte 40, which becomes 24: the value 6 placed
        // above the two lowest bits.
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        aucBytes[40] = 6 << 2;
        Char* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            CharListEntry::FromBytes(aucBytes), kAt, NiPoint3(0.0f, 1.0f, 0.0f), true);
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a pointer. A failed creation is therefore reported here and still
        // comes back as null, which callers have to expect.
        EXPECT_NE(pkChar, nullptr);
        if (pkChar != nullptr) {
            EXPECT_TRUE(TheWorld().AddCharNode(pkChar));
        }
        return pkChar;
    }

    // Coloured
    //   A player under the colour state uiIndex.
    static Char* Coloured(std::uint32_t uiIndex) {
        // The colour does not depend on where the character stands, so all of them share the
        // origin. Calling this twice with one index gives two characters with the same key, which
        // is how the tests check that a group is shared.
        Char* pkChar = Player(NiPoint3(0.0f, 0.0f, 0.0f));
        if (pkChar != nullptr) {
            pkChar->AddAbState(static_cast<std::uint16_t>(kFirstColourState + uiIndex), 100.0f, 1);
        }
        return pkChar;
    }

    // Null means that the character hangs nowhere, which is how the tests recognise one that was
    // left out of the scene.
    static NiNode* ParentOf(const Char* pkChar) { return pkChar->GetRootNode()->GetParent(); }

    // GroupOfKey
    //   The index of the light group with the key, or -1.
    static int GroupOfKey(std::uint32_t uiKey) {
        // Asks the world's own groups instead of assuming an order, since which group a colour
        // receives is not fixed by the tests. Check the result for -1 before casting it to
        // unsigned: the cast would turn it into 4294967295, far outside the groups.
        for (std::uint32_t ui = 0; ui < World::kLightGroupCount; ui++) {
            if (TheWorld().GetLightGroup(ui).m_uiKey == uiKey) {
                return static_cast<int>(ui);
            }
        }
        return -1;
    }

    TempFolder m_kFolder;
    // Stays false when the library was already running before SetUp.
    bool m_bStartedEngine = false;
};

} // namespace

TEST_F(WorldCharacterTest, CharactersHangUnderTheLayerOrTheLightGroupOfTheirColour) {
    Char* pkPlain = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    Char* pkRedA = Coloured(0);
    Char* pkRedB = Coloured(0);
    Char* pkOther = Coloured(1);
    ASSERT_NE(pkOther, nullptr);
    // Checks the tables before the step itself: if the state did not yield 0x400001 here, the
    // group checks below would fail for a reason that has nothing to do with the grouping.
    ASSERT_EQ(pkRedA->GetAbStateColour(), KeyOfColourState(0));

    TheWorld().UpdateCharacters(1.0f);
    EXPECT_EQ(ParentOf(pkPlain), TheWorld().GetCharLayer());
    const int iRed = GroupOfKey(KeyOfColourState(0));
    const int iOther = GroupOfKey(KeyOfColourState(1));
    ASSERT_GE(iRed, 0);
    ASSERT_GE(iOther, 0);
    EXPECT_NE(iRed, iOther);
    World::LightGroup& kRed = TheWorld().GetLightGroup(static_cast<std::uint32_t>(iRed));
    EXPECT_EQ(ParentOf(pkRedA), kRed.m_spInner);
    EXPECT_EQ(ParentOf(pkRedB), kRed.m_spInner) << "one group per colour";
    EXPECT_EQ(ParentOf(pkOther),
              TheWorld().GetLightGroup(static_cast<std::uint32_t>(iOther)).m_spInner);
    // The character keeps a pointer to the node it hangs under. It has to match the real parent
    // for the plain layer and for the light groups alike.
    for (Char* pkChar : {pkPlain, pkRedA, pkRedB, pkOther}) {
        EXPECT_EQ(pkChar->m_pkLayerNode, ParentOf(pkChar)) << "the character knows its layer";
    }

    // The group: under the second character layer, lit by its own ambient light.
    EXPECT_EQ(kRed.m_spGroup->GetParent(), TheWorld().GetCharLayer2());
    EXPECT_EQ(kRed.m_spInner->GetParent(), kRed.m_spGroup);
    // The light is a child of the group beside the inner node that holds the characters. It is
    // searched for by type, so the test does not depend on the order of the children.
    NiAmbientLight* pkLight = nullptr;
    for (std::uint32_t ui = 0; ui < kRed.m_spGroup->GetChildCount(); ui++) {
        if (NiAmbientLight* pkChild = NiDynamicCast<NiAmbientLight>(kRed.m_spGroup->GetAt(ui))) {
            pkLight = pkChild;
        }
    }
    ASSERT_NE(pkLight, nullptr);
    // The light's colour is the key taken apart: 0x400001 has red 1, green 0 and blue 0x40 = 64,
    // each divided by 255.
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().r, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().g, 0.0f);
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().b, 64.0f / 255.0f);
    EXPECT_EQ(pkLight->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkLight->GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkLight->GetDimmer(), 1.0f);
    EXPECT_TRUE(pkLight->GetSwitch());
    // The group must be the only node the light affects. With a second entry the colour would
    // spill over to characters outside the group.
    ASSERT_EQ(pkLight->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(pkLight->GetAffectedNodeList().GetHead(), kRed.m_spGroup);

    // Every frame hangs them afresh: no character twice, a colour that went moves back.
    pkRedB->RemoveAbState(kFirstColourState, true);
    ASSERT_EQ(pkRedB->GetAbStateColour(), 0u);
    TheWorld().UpdateCharacters(2.0f);
    // The layer now holds pkPlain and pkRedB, and the red group only pkRedA. Had the second step
    // attached the characters again without taking them off first, these counts would be higher.
    EXPECT_EQ(TheWorld().GetCharLayer()->GetEffectiveChildCount(), 2u);
    EXPECT_EQ(ParentOf(pkRedB), TheWorld().GetCharLayer());
    EXPECT_EQ(kRed.m_spInner->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(GroupOfKey(KeyOfColourState(0)), iRed) << "the group keeps its colour";
}

// With 31 colours and one group fewer, one colour finds no free group. Which one depends on the
// order of the character set, so the test counts the characters in each place and does not name
// the one left over.
TEST_F(WorldCharacterTest, AThirtyFirstColourGoesUnderThePlainLayer) {
    std::vector<Char*> kChars;
    for (std::uint32_t ui = 0; ui < kColourCount; ui++) {
        kChars.push_back(Coloured(ui));
        ASSERT_NE(kChars.back(), nullptr);
    }
    TheWorld().UpdateCharacters(1.0f);
    std::uint32_t uiInGroups = 0;
    std::uint32_t uiInLayer = 0;
    for (Char* pkChar : kChars) {
        if (ParentOf(pkChar) == TheWorld().GetCharLayer()) {
            uiInLayer++;
            // The character in the plain layer must be there because its colour has no group. If a
            // group with its key existed, it would have been hung in the wrong place.
            EXPECT_EQ(GroupOfKey(pkChar->GetAbStateColour()), -1);
        } else {
            uiInGroups++;
            const int iGroup = GroupOfKey(pkChar->GetAbStateColour());
            ASSERT_GE(iGroup, 0);
            EXPECT_EQ(ParentOf(pkChar),
                      TheWorld().GetLightGroup(static_cast<std::uint32_t>(iGroup)).m_spInner);
        }
    }
    EXPECT_EQ(uiInGroups, World::kLightGroupCount);
    EXPECT_EQ(uiInLayer, 1u);
    // Each light group hangs under the second layer once, and the colour without a group has added
    // nothing there.
    EXPECT_EQ(TheWorld().GetCharLayer2()->GetEffectiveChildCount(), World::kLightGroupCount);
}

TEST_F(WorldCharacterTest, CharactersLeftOutOfTheScene) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    MainChar* pkMain = g_PKMAINCHAR;
    ASSERT_NE(pkMain, nullptr);
    // The character is made visible first, so that the state added below is the only thing that
    // could keep it out. The test shows that this state does not count for the player's own
    // character.
    pkMain->GetRootNode()->SetAppCulled(false);
    ASSERT_TRUE(TheWorld().AddCharNode(pkMain));
    pkMain->AddAbState(kState459, 100.0f, 1);
    Char* pk459 = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pk459->AddAbState(kState459, 100.0f, 1);
    Char* pk460 = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pk460->AddAbState(kState460, 100.0f, 1);
    Char* pkHidden = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pkHidden->GetRootNode()->SetAppCulled(true);
    // The forced display is switched off as well as the node being culled, and the ASSERT below
    // confirms that the two together make the character not shown.
    pkHidden->m_bForceShown = 0;
    ASSERT_FALSE(pkHidden->IsShown());
    Char kUnlisted; // in the set, unknown to the character manager
    // Visible on purpose: being unknown to the manager is then the only reason left for leaving it
    // out.
    kUnlisted.GetRootNode()->SetAppCulled(false);
    ASSERT_TRUE(TheWorld().AddCharNode(&kUnlisted));

    TheWorld().UpdateCharacters(1.0f);
    EXPECT_EQ(ParentOf(pkMain), TheWorld().GetCharLayer()) << "the player's own stays";
    const struct {
        const char* m_pcWhat;
        Char* m_pkChar;
    } akLeftOut[] = {
        {"state kind 459", pk459},
        {"state kind 460", pk460},
        {"not shown", pkHidden},
        {"no character", &kUnlisted},
    };
    for (const auto& kCase : akLeftOut) {
        EXPECT_EQ(ParentOf(kCase.m_pkChar), nullptr) << kCase.m_pcWhat;
    }
    // Only the player's own character is in the layer, so none of the four others was hung there
    // by another way.
    EXPECT_EQ(TheWorld().GetCharLayer()->GetEffectiveChildCount(), 1u);
    // kUnlisted is a local, and TearDown runs after it is destroyed. It has to leave the world's
    // set here, or the set would keep a pointer to a dead object.
    EXPECT_TRUE(TheWorld().RemoveCharNode(&kUnlisted));
}

TEST_F(WorldCharacterTest, TheStepUpdatesTheLayersAndRunsTheEffectsAtItsTime) {
    EffectStepHooks kHooks;
    SetWorldGameHooks(&kHooks);
    // These layers hold no characters, but the step has to update them too. The names only serve
    // the failure messages.
    const struct {
        const char* m_pcWhat;
        NiNode* m_pkLayer;
    } akLayers[] = {
        {"character group spare", TheWorld().GetCharGroupSpare()},
        {"decal layer", TheWorld().GetDecalLayer()},
        {"ground items", TheWorld().GetGroundItemLayer()},
        {"player-house objects", TheWorld().GetMiniHouseLayer()},
        {"water", TheWorld().GetWaterLayer()},
        {"effect root", TheWorld().GetEffectRoot()},
    };
    std::vector<NiRefPtr<NiNode>> kChildren;
    for (const auto& kLayer : akLayers) {
        NiRefPtr<NiNode> spChild = new NiNode;
        // Sets the local position only. The world position follows when an update passes through
        // the layer, so finding (3, 4, 5) there after the step proves that this layer was updated.
        spChild->SetTranslate(NiPoint3(3.0f, 4.0f, 5.0f));
        kLayer.m_pkLayer->AttachChild(spChild);
        kChildren.push_back(spChild);
    }
    TheWorld().UpdateCharacters(7.5f);
    for (std::size_t ui = 0; ui < kChildren.size(); ui++) {
        EXPECT_EQ(kChildren[ui]->GetWorldTranslate(), NiPoint3(3.0f, 4.0f, 5.0f))
            << akLayers[ui].m_pcWhat;
    }
    // One step must ask for the effects exactly once; a second call would run them twice in a
    // frame.
    ASSERT_EQ(kHooks.m_kTimes.size(), 1u);
    EXPECT_EQ(kHooks.m_kTimes[0], 7.5f);
}

// Qldx is in the table to show that the whole map name is compared: a test of the first three
// letters would skip the refresh there too. The object count and the far group's flag together
// show whether the refresh ran.
TEST_F(WorldCharacterTest, TheMapQldRefreshesNoMapObject) {
    NiRefPtr<NiNode> spObject = new NiNode;
    NiRefPtr<NiNode> spFarGroup = new NiNode;
    spFarGroup->SetName(">");
    TheWorld().GetFadingNode()->AttachChild(spFarGroup);
    const struct {
        const char* m_pcMap;
        bool m_bRefreshed;
    } akMaps[] = {{"Qld", false}, {"Qldx", true}, {"Field01", true}};
    for (const auto& kMap : akMaps) {
        // Each map starts from the same state: one tracked object and a far group with its flag
        // on. A map that is refreshed drops the object and clears the flag, so both must be set
        // again for the next one.
        TheWorld().ClearAnimatedObjects();
        TheWorld().AddAnimatedObject(spObject, 1.0f, 0.0f);
        spFarGroup->SetSelectiveUpdate(true);
        // A million units away, far beyond any square around the player, so a refresh is bound to
        // switch the group off.
        spFarGroup->SetWorldBound(NiBound(NiPoint3(1e6f, 1e6f, 0.0f), 10.0f));
        TheWorld().SetCurrentMapName(Name12(kMap.m_pcMap));
        PublishFrameTime(5.0f); // the cycle has ended
        TheWorld().UpdateCharacters(5.0f);
        EXPECT_EQ(TheWorld().GetAnimatedObjectCount(), kMap.m_bRefreshed ? 0u : 1u) << kMap.m_pcMap;
        EXPECT_EQ(spFarGroup->GetSelectiveUpdate(), !kMap.m_bRefreshed) << kMap.m_pcMap;
    }
}

namespace {

// The animated objects' grid of the refresh tests: 16 x 16 cells of 100 units, five levels.
class WorldMapObjectTest : public WorldCharacterTest {
protected:
    void SetUp() override {
        WorldCharacterTest::SetUp();
        TheWorld().GetAnimatedGrid().Init(5, 16, 100.0f, TheWorld().GetAnimatedGridNode());
        // Built with the same three numbers as the world's grid, so that equal bounds land at
        // equal depths in both. Change the two calls together, or the depth comparisons lose their
        // meaning.
        m_kReference.Init(5, 16, 100.0f, m_spReferenceRoot);
    }

    void TearDown() override {
        // The world's grid outlives the test, so it is emptied and parted from its node before the
        // base TearDown releases the layers.
        TheWorld().GetAnimatedGrid().Init(0, 0, 0.0f, nullptr);
        WorldCharacterTest::TearDown();
    }

    // CellDepth
    //   The number of cells between the object and the root it was placed under (0: not in a
    //   cell).
    static int CellDepth(const NiAVObject* pkObject) {
        // Walks up the parents and counts those named ">", the name of the grid's cells, until the
        // first node with another name. An object without a parent gives 0.
        int iDepth = 0;
        for (const NiNode* pkParent = pkObject->GetParent(); pkParent != nullptr;
             pkParent = pkParent->GetParent()) {
            const char* pcName = pkParent->GetName();
            // The null check has to come first, because a std::string cannot be made from a null
            // pointer.
            if (pcName == nullptr || std::string(pcName) != ">") {
                break;
            }
            iDepth++;
        }
        return iDepth;
    }

    // ReferenceDepth
    //   The cell depth the grid gives an object of that bound.
    int ReferenceDepth(const NiBound& kBound) {
        // Lets a real grid answer instead of writing expected depths into the tests: a probe with
        // the bound is inserted, its cells are counted, and it is taken out again so that later
        // probes meet an empty grid.
        NiRefPtr<NiNode> spProbe = new NiNode;
        spProbe->SetWorldBound(kBound);
        m_kReference.Insert(spProbe);
        const int iDepth = CellDepth(spProbe);
        spProbe->GetParent()->DetachChild(spProbe);
        return iDepth;
    }

    static NiBound Sphere(float fX, float fY, float fRadius) {
        NiBound kBound;
        kBound.SetCenterAndRadius(NiPoint3(fX, fY, 0.0f), fRadius);
        return kBound;
    }

    // Declared before the tree that is built on it. Members are destroyed in reverse order, so the
    // root is still there when the tree goes.
    NiRefPtr<NiNode> m_spReferenceRoot = new NiNode;
    SceneQuadTree m_kReference;
};

} // namespace

// While its first cycle runs, the object's bounds are merged into one sphere, and that sphere
// places it at the end. An object placed by the bound of a single moment could move out of its
// cell later in the cycle.
TEST_F(WorldMapObjectTest, AnAnimatedObjectIsPlacedByItsSweptBoundWhenItsFirstCycleEnds) {
    NiRefPtr<NiNode> spObject = new NiNode;
    TheWorld().AddAnimatedObject(nullptr, 0.0f, 0.0f); // passed over
    // The cycle starts at 10 and lasts 5, so it ends at 15. The step at 14.9 is still inside it,
    // the one at 15.0 is not.
    TheWorld().AddAnimatedObject(spObject, 5.0f, 10.0f);
    // The merging in numbers: the spheres at x 250 and 350 with radius 10 reach from 240 to 360,
    // which gives centre 300 and radius 60. The third, 295 to 305, lies inside and changes
    // nothing. At 15.0 the cycle is over, so the sphere at 420 is not merged and FindSweptBound
    // finds nothing.
    const struct {
        float m_fNow;
        NiBound m_kBound; // the object's world bound at the refresh
        bool m_bTracked;  // still in its first cycle afterwards
        NiBound m_kSwept;
    } akSteps[] = {
        {11.0f, Sphere(250.0f, 250.0f, 10.0f), true, Sphere(250.0f, 250.0f, 10.0f)},
        {12.0f, Sphere(350.0f, 250.0f, 10.0f), true, Sphere(300.0f, 250.0f, 60.0f)},
        {14.9f, Sphere(300.0f, 250.0f, 5.0f), true, Sphere(300.0f, 250.0f, 60.0f)},
        {15.0f, Sphere(420.0f, 250.0f, 10.0f), false, Sphere(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& kStep : akSteps) {
        // The clock is published and the bound set before the refresh, since the refresh reads
        // both.
        PublishFrameTime(kStep.m_fNow);
        spObject->SetWorldBound(kStep.m_kBound);
        TheWorld().RefreshMapObjects(kStep.m_fNow);
        NiBound kSwept;
        EXPECT_EQ(TheWorld().FindSweptBound(spObject, kSwept), kStep.m_bTracked) << kStep.m_fNow;
        if (kStep.m_bTracked) {
            EXPECT_NEAR(kSwept.GetCenter().x, kStep.m_kSwept.GetCenter().x, 1e-3f);
            EXPECT_NEAR(kSwept.GetRadius(), kStep.m_kSwept.GetRadius(), 1e-3f);
            EXPECT_EQ(spObject->GetParent(), nullptr) << "not placed while it runs";
        }
    }
    EXPECT_EQ(TheWorld().GetAnimatedObjectCount(), 1u) << "only the null entry stays";
    const int iDepth = CellDepth(spObject);
    EXPECT_GT(iDepth, 0);
    EXPECT_EQ(iDepth, ReferenceDepth(Sphere(300.0f, 250.0f, 60.0f)));
    // Guards the check above: if both bounds led to the same depth, the test could not tell which
    // of them placed the object.
    EXPECT_NE(iDepth, ReferenceDepth(Sphere(420.0f, 250.0f, 10.0f))) << "not the last bound";

    // Never looked at again.
    spObject->GetParent()->DetachChild(spObject);
    // The object was taken out of its cell by hand and its entry is gone, so a later refresh must
    // not put it back.
    TheWorld().RefreshMapObjects(20.0f);
    EXPECT_EQ(spObject->GetParent(), nullptr);
}

// The end is start plus length: 10 + 5 = 15, and 15 itself counts as ended. A time before the
// start counts as running. Every comparison with a NaN is false, so the two NaN rows fix which way
// that falls: the cycle counts as ended and the object is placed, not tracked forever.
TEST_F(WorldMapObjectTest, TheFirstCycleEndsByTheApplicationClock) {
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* m_pcWhat;
        float m_fEnd;
        float m_fStart;
        float m_fNow;
        bool m_bEnded;
    } akCases[] = {
        {"running", 5.0f, 10.0f, 12.0f, false},
        {"before its start", 5.0f, 10.0f, 3.0f, false},
        {"at its end", 5.0f, 10.0f, 15.0f, true},
        {"past its end", 5.0f, 10.0f, 40.0f, true},
        {"end time not a number", fNaN, 0.0f, 1.0f, true},
        {"start time not a number", 5.0f, fNaN, 1.0f, true},
    };
    for (const auto& kCase : akCases) {
        TheWorld().ClearAnimatedObjects();
        NiRefPtr<NiNode> spObject = new NiNode;
        spObject->SetWorldBound(Sphere(420.0f, 250.0f, 10.0f));
        TheWorld().AddAnimatedObject(spObject, kCase.m_fEnd, kCase.m_fStart);
        PublishFrameTime(kCase.m_fNow);
        // The argument is 0 in every case. Judged by it, the cycles due to end at 15 would still
        // be running, so those rows show that the published time decides.
        TheWorld().RefreshMapObjects(0.0f); // the argument is not the clock
        EXPECT_EQ(TheWorld().GetAnimatedObjectCount(), kCase.m_bEnded ? 0u : 1u) << kCase.m_pcWhat;
        if (kCase.m_bEnded) {
            // Nothing was stored: the current bound places it.
            EXPECT_EQ(CellDepth(spObject), ReferenceDepth(Sphere(420.0f, 250.0f, 10.0f)))
                << kCase.m_pcWhat;
            // The object leaves the world's grid before the next case adds its own.
            spObject->GetParent()->DetachChild(spObject);
        }
    }
}

TEST_F(WorldMapObjectTest, FarObjectGroupsLoseTheirSelectiveUpdateUntilThePlayerComesNear) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    NiNode* pkFading = TheWorld().GetFadingNode();
    // The square reaches 2000 units from the player, judged by the sphere's near edge: 2100 - 100
    // = 2000 still touches, 2100.5 - 100 = 2000.5 is outside. The walk goes down into near groups
    // and into nodes of another name, but stops at a far group, so what hangs in one keeps its
    // flag. A far group whose flag was already off is not listed, so nothing switches it on later.
    struct Group {
        const char* m_pcWhat;
        const char* m_pcName;
        int m_iParent; // index of the group it hangs in, -1 the fading node
        NiBound m_kBound;
        bool m_bFlag;      // selective update at the start
        bool m_bFlagAfter; // after the refresh
        bool m_bListed;    // in the far-object list
    } akGroups[] = {
        {"near", ">", -1, Sphere(0.0f, 0.0f, 50.0f), true, true, false},
        {"touching the square", ">", -1, Sphere(2100.0f, 0.0f, 100.0f), true, true, false},
        {"far inside a touching group", ">", 1, Sphere(2150.0f, 0.0f, 40.0f), true, false, true},
        {"just outside", ">", -1, Sphere(2100.5f, 0.0f, 100.0f), true, false, true},
        {"inside a far group", ">", 3, Sphere(2150.0f, 0.0f, 40.0f), true, true, false},
        {"far in y, no flag", ">", -1, Sphere(0.0f, -2300.0f, 100.0f), false, false, false},
        {"inside a far group without flag", ">", 5, Sphere(0.0f, -2300.0f, 50.0f), true, true,
         false},
        {"a far node of another name", "Rock", -1, Sphere(5000.0f, 0.0f, 10.0f), true, true, false},
        {"far inside another name", ">", 7, Sphere(5000.0f, 0.0f, 10.0f), true, false, true},
    };
    std::vector<NiRefPtr<NiNode>> kNodes;
    for (const Group& kGroup : akGroups) {
        NiRefPtr<NiNode> spNode = new NiNode;
        spNode->SetName(kGroup.m_pcName);
        // A parent must stand earlier in the table than its children, because it is looked up
        // among the nodes created so far.
        NiNode* pkParent =
            kGroup.m_iParent < 0
                ? pkFading
                : static_cast<NiNode*>(kNodes[static_cast<std::size_t>(kGroup.m_iParent)]);
        pkParent->AttachChild(spNode);
        kNodes.push_back(spNode);
    }
    // Puts back the bounds only, so that both refreshes judge the same spheres. The flags are left
    // as the first refresh made them, because the second has to start from them.
    auto Reset = [&]() {
        for (std::size_t ui = 0; ui < kNodes.size(); ui++) {
            kNodes[ui]->SetWorldBound(akGroups[ui].m_kBound);
        }
    };
    Reset();
    for (std::size_t ui = 0; ui < kNodes.size(); ui++) {
        kNodes[ui]->SetSelectiveUpdate(akGroups[ui].m_bFlag);
    }
    TheWorld().RefreshMapObjects(1.0f);
    std::uint32_t uiListed = 0;
    for (std::size_t ui = 0; ui < kNodes.size(); ui++) {
        EXPECT_EQ(kNodes[ui]->GetSelectiveUpdate(), akGroups[ui].m_bFlagAfter)
            << akGroups[ui].m_pcWhat;
        bool bListed = false;
        const NiRefPtrArray<NiNode>& kFar = TheWorld().GetFarObjects();
        // The list is searched for each node, and the total is compared afterwards, so an entry
        // that belongs to none of the test's nodes would show up as well.
        for (std::uint32_t uj = 0; uj < kFar.GetSize(); uj++) {
            bListed = bListed || kFar.GetAt(uj) == kNodes[ui];
        }
        EXPECT_EQ(bListed, akGroups[ui].m_bListed) << akGroups[ui].m_pcWhat;
        uiListed += bListed ? 1 : 0;
    }
    EXPECT_EQ(TheWorld().GetFarObjects().GetEffectiveSize(), uiListed);

    // The player walks over: the groups switched off are looked at afresh.
    g_PKMAINCHAR->SetPosition(NiPoint3(2200.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    Reset();
    TheWorld().RefreshMapObjects(2.0f);
    EXPECT_TRUE(kNodes[3]->GetSelectiveUpdate()) << "near now";
    EXPECT_TRUE(kNodes[2]->GetSelectiveUpdate());
    EXPECT_FALSE(kNodes[0]->GetSelectiveUpdate()) << "far now";
    EXPECT_EQ(TheWorld().GetFarObjects().GetEffectiveSize(), 2u)
        << "the group the player left and the node far beyond the square";

    // The fading node belongs to the world and lives on after the test, so the groups are taken
    // off it, and off each other, here.
    for (NiRefPtr<NiNode>& spNode : kNodes) {
        if (spNode->GetParent() != nullptr) {
            spNode->GetParent()->DetachChild(spNode);
        }
    }
}

namespace {

// The party of the area-skill tests: the characters named "Ally".
class NamedParty : public CharSocialHooks {
public:
    bool IsPartyMember(const Char& kChar) override {
        // Stands in for a real party: a test makes a character a member just by naming it.
        return std::string(kChar.GetName()) == "Ally";
    }
};

// The skills the area-skill tests aim, by their target kind (u32 at 184).
constexpr std::uint16_t kFirstSkill = 500;

// A camera at the origin looking along +y (up +z, right +x), at 1024 x 768.
class WorldCameraCharacterTest : public WorldCharacterTest {
protected:
    void SetUp() override {
        WorldCharacterTest::SetUp();
        // Created after the base SetUp, which releases any camera.
        ASSERT_TRUE(TheWorld().CreateCamera(1024.0f, 768.0f));
        NiCamera* pkCamera = TheWorld().GetMainCamera();
        ASSERT_NE(pkCamera, nullptr);
        // The camera looks along its own x axis, with y up and z to the right. Each column says
        // where one of these axes points in the world: x to +y, y to +z and z to +x.
        NiMatrix3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));
        kRotate.SetCol(2, NiPoint3(1.0f, 0.0f, 0.0f));
        pkCamera->SetRotate(kRotate);
        pkCamera->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        // Carries the new rotation and position over into the camera's world transform, which is
        // what the view is judged by.
        pkCamera->Update(0.0f);
        // Whether a character is hostile, and which skill is being aimed, is judged from the
        // player's own character, so it has to exist before a step runs.
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    }

    // Hostile
    //   A player the player's character may attack, at kAt.
    static Char* Hostile(const NiPoint3& kAt) {
        Char* pkChar = Player(kAt);
        if (pkChar != nullptr) {
            // This value is the only difference from Player, so a test that compares the two sees
            // the effect of hostility alone.
            pkChar->m_ucPlayerKind = 5;
        }
        return pkChar;
    }

    // InFront
    //   The point at the distance, the angle (degrees) to the right of the view direction.
    static NiPoint3 InFront(float fDistance, float fDegrees) {
        // Sine goes to x and cosine to y because the view runs along +y: 0 degrees at 300 gives
        // (0, 300, 0), and 27 degrees gives about (136, 267, 0), to the right.
        const float fRadians = fDegrees * 3.14159265358979f / 180.0f;
        return NiPoint3(fDistance * std::sin(fRadians), fDistance * std::cos(fRadians), 0.0f);
    }
};

} // namespace

// The sphere's radius is that of the root's bound, but at least 30, and touching the plane from
// outside counts as outside. A character 29 units behind the near plane is kept with a bound of 0
// or 5, while at 30 it goes. With a bound of 50 it is kept at 45 and goes at 50.
TEST_F(WorldCameraCharacterTest, ACharacterIsOutsideWhenItsSphereLiesBeyondAPlane) {
    const float fNear = TheWorld().GetMainCamera()->GetViewFrustum().m_fNear;
    const struct {
        const char* m_pcWhat;
        float m_fY;      // distance along the view direction
        float m_fRadius; // of the root's world bound
        bool m_bOutside;
    } akCases[] = {
        {"in front", fNear + 100.0f, 0.0f, false},
        {"crossing the near plane", fNear - 29.0f, 0.0f, false},
        {"exactly the radius beyond", fNear - 30.0f, 0.0f, true},
        {"beyond", fNear - 31.0f, 0.0f, true},
        {"a larger bound crosses", fNear - 45.0f, 50.0f, false},
        {"a larger bound exactly beyond", fNear - 50.0f, 50.0f, true},
        {"a smaller bound counts as 30", fNear - 29.0f, 5.0f, false},
    };
    for (const auto& kCase : akCases) {
        Char* pkChar = Player(NiPoint3(0.0f, kCase.m_fY, 0.0f));
        ASSERT_NE(pkChar, nullptr);
        // Set by hand after the character is placed, so that the radius comes from the table and
        // not from a model.
        pkChar->GetRootNode()->SetWorldBound(
            NiBound(NiPoint3(0.0f, kCase.m_fY, 0.0f), kCase.m_fRadius));
        // 7 is a value the step never writes itself: it sets 1 for a character outside and 0 for
        // one inside. Finding 7 in the flag before shows that the old value was saved before it
        // was overwritten.
        pkChar->m_bShowHighlight = 7;
        TheWorld().UpdateCharacters(1.0f);
        EXPECT_EQ(ParentOf(pkChar), kCase.m_bOutside ? nullptr : TheWorld().GetCharLayer())
            << kCase.m_pcWhat;
        EXPECT_EQ(pkChar->m_bShowHighlight, kCase.m_bOutside ? 1 : 0) << kCase.m_pcWhat;
        EXPECT_EQ(pkChar->m_bShowHighlightBefore, 7) << "the flag before is kept";
        // The character leaves the world's set before the manager removes it, and the next case
        // starts with an empty set.
        TheWorld().RemoveCharNode(pkChar);
        CharManager::GetInstance().Remove(pkChar);
    }
}

TEST_F(WorldCameraCharacterTest, TheFiveNearestHostilesInFrontComeFirst) {
    // Set order is by address: the distances are handed out in no particular order.
    const float afDistances[] = {400.0f, 150.0f, 600.0f, 250.0f, 500.0f, 300.0f};
    std::vector<Char*> kHostiles;
    for (float fDistance : afDistances) {
        // 10 degrees is well within the angle for front targets, so distance alone decides the
        // order.
        kHostiles.push_back(Hostile(InFront(fDistance, 10.0f)));
    }
    TheWorld().UpdateCharacters(1.0f);
    const std::vector<Char*>& kTargets = TheWorld().GetFrontTargets();
    ASSERT_EQ(kTargets.size(), 6u);
    const float afNearest[] = {150.0f, 250.0f, 300.0f, 400.0f, 500.0f};
    // The order is checked for the first five places. With six hostiles the farthest can then only
    // be in the last place, which is checked separately.
    for (std::size_t ui = 0; ui < 5; ui++) {
        EXPECT_NEAR(kTargets[ui]->GetPosition().Length(), afNearest[ui], 1e-2f) << ui;
    }
    EXPECT_NEAR(kTargets[5]->GetPosition().Length(), 600.0f, 1e-2f) << "the sixth stays last";

    // The list is rebuilt every frame.
    TheWorld().UpdateCharacters(2.0f);
    // If the second step added to the list of the first, there would be 12 entries.
    EXPECT_EQ(TheWorld().GetFrontTargets().size(), 6u);
}

// The rows at 27 and 29 degrees enclose the limit on both sides. The friendly character stands at
// the best angle, so only its kind can keep it off the list.
TEST_F(WorldCameraCharacterTest, OnlyHostilePlayersWithin28DegreesAreFrontTargets) {
    const struct {
        const char* m_pcWhat;
        float m_fDegrees;
        bool m_bHostile;
        bool m_bListed;
    } akCases[] = {
        {"straight ahead", 0.0f, true, true},
        {"27 degrees", 27.0f, true, true},
        {"29 degrees", 29.0f, true, false},
        {"friendly ahead", 0.0f, false, false},
    };
    for (const auto& kCase : akCases) {
        Char* pkChar = kCase.m_bHostile ? Hostile(InFront(300.0f, kCase.m_fDegrees))
                                        : Player(InFront(300.0f, kCase.m_fDegrees));
        ASSERT_NE(pkChar, nullptr);
        TheWorld().UpdateCharacters(1.0f);
        // Shows that the character at 29 degrees was not simply culled by the camera: it is in the
        // scene and still no target.
        EXPECT_NE(ParentOf(pkChar), nullptr) << kCase.m_pcWhat << ": in view";
        EXPECT_EQ(TheWorld().GetFrontTargets().size(), kCase.m_bListed ? 1u : 0u) << kCase.m_pcWhat;
        TheWorld().RemoveCharNode(pkChar);
        CharManager::GetInstance().Remove(pkChar);
    }
}

TEST_F(WorldCameraCharacterTest, CharactersInsideTheAimedAreaSkillAreLitBlue) {
    std::vector<Row> kSkills;
    for (std::uint32_t uiKind = 0; uiKind < 5; uiKind++) {
        // A row has 200 bytes, all zero except the id at 0 and the target kind at 184, both
        // little-endian. Kind k gets the id 500 + k, so a case picks its kind by choosing the id.
        Row kRow(200, 0);
        LittleEndian::StoreU16(kRow.data(), static_cast<std::uint16_t>(kFirstSkill + uiKind));
        LittleEndian::StoreU32(kRow.data() + 184, uiKind);
        kSkills.push_back(kRow);
    }
    ASSERT_TRUE(WriteAndLoad<ActiveSkillHolder>(m_kFolder, kSkills));
    NamedParty kParty;
    SetCharSocialHooks(&kParty);
    NiRefPtr<SkillAreaMark> spMark = new SkillAreaMark;
    // The mark lies at height 10, the same as the head point of a character standing at z = 0. The
    // distance between the two is then just the offset along x in the table.
    spMark->SetPosition(NiPoint3(0.0f, 300.0f, 10.0f));
    // The size is the full width, so the radius is 50. A head at 49 is inside; one at exactly 50
    // is not.
    spMark->SetSize(100.0f);
    TheWorld().SetSkillAreaMark(spMark);

    enum Who { HOSTILE, FRIEND, ALLY, HOSTILE_OWN_COLOUR };
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiKind;
        bool m_bVisible;
        Who m_eWho;
        float m_fOffset; // from the mark's centre along x (the head is 10 above the feet)
        bool m_bBlue;
    } akCases[] = {
        {"kind 0, hostile inside", 0, true, HOSTILE, 49.0f, true},
        {"kind 0, hostile on the edge", 0, true, HOSTILE, 50.0f, false},
        {"kind 0, friend inside", 0, true, FRIEND, 0.0f, false},
        {"kind 0, mark hidden", 0, false, HOSTILE, 0.0f, false},
        {"kind 1 counts no one", 1, true, HOSTILE_OWN_COLOUR, 0.0f, false},
        {"kind 2, party member inside", 2, true, ALLY, 10.0f, true},
        {"kind 2, hostile inside", 2, true, HOSTILE, 10.0f, false},
        {"kind 4, a ground skill", 4, true, HOSTILE, 0.0f, false},
    };
    for (const auto& kCase : akCases) {
        // The skill the player is aiming is read from this field of the player's own character.
        g_PKMAINCHAR->m_usCommandParam = static_cast<std::uint16_t>(kFirstSkill + kCase.m_uiKind);
        spMark->SetVisible(kCase.m_bVisible ? 1 : 0);
        const NiPoint3 kAt(kCase.m_fOffset, 300.0f, 0.0f);
        Char* pkChar = kCase.m_eWho == FRIEND || kCase.m_eWho == ALLY ? Player(kAt) : Hostile(kAt);
        ASSERT_NE(pkChar, nullptr);
        if (kCase.m_eWho == ALLY) {
            pkChar->SetName("Ally");
        }
        if (kCase.m_eWho == HOSTILE_OWN_COLOUR) {
            pkChar->AddAbState(kFirstColourState, 100.0f, 1);
        }
        TheWorld().UpdateCharacters(1.0f);
        // The group keeps its key after the first case, so the later rows are compared with a real
        // node. A row that expects no blue then says that the character hangs elsewhere.
        const int iBlue = GroupOfKey(World::kAreaSkillKey);
        NiNode* pkBlue =
            iBlue < 0 ? nullptr
                      : TheWorld().GetLightGroup(static_cast<std::uint32_t>(iBlue)).m_spInner;
        EXPECT_EQ(ParentOf(pkChar) == pkBlue, kCase.m_bBlue) << kCase.m_pcWhat;
        // For a kind that counts no one the character must keep the colour of its state, so its
        // absence from the blue group alone is not enough.
        if (kCase.m_eWho == HOSTILE_OWN_COLOUR) {
            const int iOwn = GroupOfKey(KeyOfColourState(0));
            ASSERT_GE(iOwn, 0);
            EXPECT_EQ(ParentOf(pkChar),
                      TheWorld().GetLightGroup(static_cast<std::uint32_t>(iOwn)).m_spInner)
                << kCase.m_pcWhat << ": its own colour";
        }
        TheWorld().RemoveCharNode(pkChar);
        CharManager::GetInstance().Remove(pkChar);
    }
    // This holder is filled by this test alone, and TearDown releases only the two state tables.
    ActiveSkillHolder::ReleaseInstance();
}

TEST_F(WorldCameraCharacterTest, ALockedCameraTracesEveryCharacterItColours) {
    Player(InFront(300.0f, 0.0f));
    Player(InFront(400.0f, 0.0f));
    Player(NiPoint3(0.0f, -500.0f, 0.0f)); // behind the camera: not coloured
    // The capture starts after the characters are made, so it holds only what the steps write.
    DebugOutputCapture kCapture;
    TheWorld().UpdateCharacters(1.0f);
    EXPECT_EQ(kCapture.Text(), "");
    TheWorld().SetCameraLocked(1);
    TheWorld().UpdateCharacters(2.0f);
    // One line for each of the two characters in view and none for the one behind the camera. The
    // first step, before the lock, wrote nothing, so both lines come from the second.
    EXPECT_EQ(kCapture.Text(), "신 체이지----\n신 체이지----\n");
}

TEST_F(WorldCharacterTest, TheHeadPointIsTheWorldNodeOrTenAboveThePosition) {
    Char kChar;
    kChar.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    NiPoint3 kHead(-1.0f, -1.0f, -1.0f);
    // Without a world node the head is the position raised by 10: (1, 2, 3) becomes (1, 2, 13).
    // The result comes back both as the return value and in the argument, and both are checked.
    EXPECT_EQ(TheWorld().GetCharHeadPoint(&kChar, kHead), NiPoint3(1.0f, 2.0f, 13.0f));
    EXPECT_EQ(kHead, NiPoint3(1.0f, 2.0f, 13.0f));

    NiRefPtr<NiNode> spWorldNode = new NiNode;
    spWorldNode->SetTranslate(NiPoint3(5.0f, 6.0f, 40.0f));
    // Without this the node's world position would not yet follow the translation just set.
    spWorldNode->Update(0.0f);
    kChar.m_kLook.m_apSlotNode[SLOT_WORLD] = spWorldNode;
    EXPECT_EQ(TheWorld().GetCharHeadPoint(&kChar, kHead), NiPoint3(5.0f, 6.0f, 40.0f));
    // The node's local pointer is destroyed before kChar, which was declared first, so the slot is
    // emptied here.
    kChar.m_kLook.m_apSlotNode[SLOT_WORLD] = nullptr;

    NiPoint3 kUntouched(9.0f, 9.0f, 9.0f);
    // Without a character the argument must keep its value, so a caller still has what it passed
    // in. The return value is not checked for this case.
    TheWorld().GetCharHeadPoint(nullptr, kUntouched);
    EXPECT_EQ(kUntouched, NiPoint3(9.0f, 9.0f, 9.0f));
}
