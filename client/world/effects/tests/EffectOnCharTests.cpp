// Effects on characters: attached effects following body nodes, standing at their owner once
// the node is gone, the aura rules; the fifteen attach points of the action and skill effects;
// projectiles homing on their target and releasing the damage they carry once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectHookAnswers.h"
#include "client/world/effects/EffectManager.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The tolerance is absolute and applies to each axis. The coordinates here stay in the hundreds,
// where neighbouring float values lie about 0.00003 apart, so 0.001 absorbs the rounding of a few
// transforms but still shows a real offset.
constexpr float kTolerance = 1e-3f;

::testing::AssertionResult Near(const NiPoint3& kA, const NiPoint3& kB) {
    // Axes are compared one by one, not by distance. A NaN coordinate makes its comparison false,
    // so it ends in the failure branch and not as a silent match.
    if (std::fabs(kA.x - kB.x) <= kTolerance && std::fabs(kA.y - kB.y) <= kTolerance &&
        std::fabs(kA.z - kB.z) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << kA.x << ", " << kA.y << ", " << kA.z << ") is not (" << kB.x << ", " << kB.y
           << ", " << kB.z << ")";
}

// The body nodes a test model carries, with their offsets from the character's position.
struct BodyNode {
    const char* m_pcName;
    NiPoint3 m_kOffset;
};
// The offsets are chosen so that mixed sources show up: the two hands differ in the sign of x, and
// the chest's height of 35 differs from the hands' 28. A projectile starting at a hand's x and y
// but the chest's z can thus be told from one starting at the hand itself.
const BodyNode kBody[] = {
    {"HairLink", NiPoint3(1.0f, 2.0f, 60.0f)},     {"Chest", NiPoint3(1.0f, 2.0f, 35.0f)},
    {"Shield", NiPoint3(-5.0f, 0.0f, 28.0f)},      {"Weapon", NiPoint3(5.0f, 0.0f, 28.0f)},
    {"LeftShoesAcc", NiPoint3(-3.0f, 0.0f, 2.0f)}, {"RightShoesAcc", NiPoint3(3.0f, 0.0f, 2.0f)},
    {"World", NiPoint3(0.0f, 0.0f, 1.0f)},
};

// An unknown name gives the zero offset and no error, so the expected point then falls on the
// character's own position. Use the spelling of kBody exactly, as the comparison is
// case-sensitive.
NiPoint3 OffsetOf(const char* pcName) {
    for (const BodyNode& kNode : kBody) {
        if (std::strcmp(kNode.m_pcName, pcName) == 0) {
            return kNode.m_kOffset;
        }
    }
    return NiPoint3(0.0f, 0.0f, 0.0f);
}

// Records the damage numbers shown, to see a projectile's damage applied.
class HitRecorder : public CharHudHooks {
public:
    // Keeps the calls in order with their target handle and flags. Repeated calls stay as separate
    // entries, which is what lets the projectile tests prove that damage is applied once.
    void ShowDamageNumber(std::uint16_t usHandle, std::uint32_t uiFlags) override {
        m_kShown.emplace_back(usHandle, uiFlags);
    }
    std::vector<std::pair<std::uint16_t, std::uint32_t>> m_kShown;
};

// Gives each test a temporary resource folder, a running engine library and the frame time 10.0,
// and puts back the hooks and the aura option afterwards. Tests therefore write their times
// relative to 10.0: an effect with a delay of 0.25 is expected to start at 10.25.
class EffectOnCharTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembers whether the library was already running, so that TearDown shuts it down only
        // when this fixture started it. Otherwise one test would end the library under other users
        // in the same process.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        // The executable path is made up; only its folder counts. With it the client looks for
        // "ResEffect" inside the temporary folder, where WriteModel puts its files, so this must
        // come before the first effect is loaded.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(EffectManager::Init());
        // The setters return the hooks that were installed before. They are kept so TearDown can
        // put them back, because the hooks outlive a single test and m_kHits does not.
        m_pkHolderBefore = SetEffectHolderHooks(&EffectHolderAnswers::Instance());
        m_pkHudBefore = SetCharHudHooks(&m_kHits);
        m_ucAuraBefore = GetGraphicOptionBlock().m_ucCharacterAura;
        // Aura effects are shown only while this option is on, so it is set to a known value
        // instead of relying on whatever an earlier test or the defaults left there.
        GetGraphicOptionBlock().m_ucCharacterAura = 1;
        PublishFrameTime(10.0f);
        // "Spark" is written without controllers. An effect made from it that does not loop is
        // over at its next update, so tests that need it to last must make it loop.
        WriteModel("Spark");
    }
    // Effects go first, then characters, and the hooks are put back only after both. A projectile
    // delivers its damage when it is destroyed, so the recorder must still be installed while the
    // effects are cleared. The engine library stops last because the objects before it depend on
    // it.
    void TearDown() override {
        EffectManager::Clear();
        CharManager::GetInstance().RemoveEverything();
        GetGraphicOptionBlock().m_ucCharacterAura = m_ucAuraBefore;
        SetCharHudHooks(m_pkHudBefore);
        SetEffectHolderHooks(m_pkHolderBefore);
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // A node "SizeBound" holding a triangle whose bound has about the radius fSize.
    static NiNodePtr SizeBound(float fSize) {
        // The three corners all lie at the distance fSize from the origin, so a sphere of that
        // radius encloses the triangle. Both arrays are handed to the shape data, which takes them
        // over, so they must come from new[] and must not be deleted here.
        auto* pkVertices = new NiPoint3[3]{
            NiPoint3(-fSize, 0.0f, 0.0f), NiPoint3(fSize, 0.0f, 0.0f), NiPoint3(0.0f, fSize, 0.0f)};
        auto* pusTriangles = new std::uint16_t[3]{0, 1, 2};
        NiNodePtr spBound = new NiNode;
        spBound->SetName("SizeBound");
        spBound->AttachChild(new NiTriShape(
            new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles)));
        return spBound;
    }

    // Writes "ResEffect/<name>.nif": a node with a child, optionally with named extra nodes and
    // a "SizeBound" of the size.
    void WriteModel(const char* pcName, const std::vector<std::string>& kNodes = {},
                    float fBound = 0.0f) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Scene Root");
        NiNodePtr spChild = new NiNode;
        spChild->SetName("Body");
        spRoot->AttachChild(spChild);
        for (const std::string& kName : kNodes) {
            NiNodePtr spNode = new NiNode;
            spNode->SetName(kName.c_str());
            spChild->AttachChild(spNode);
        }
        // With the default of 0 the model gets no "SizeBound" at all, which is a case of its own:
        // the size ratio then falls back to 1.
        if (fBound > 0.0f) {
            spChild->AttachChild(SizeBound(fBound));
        }
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        // ASSERT_TRUE needs a function returning void and leaves only this helper, so a calling
        // test goes on after a failed save and fails again when it loads the model.
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // A player at (x, y, 0) facing +y, with the body nodes of kBody when bBody.
    Char* MakeChar(std::uint16_t usHandle, float x, float y, bool bBody) {
        // Builds the character from the bytes of a player record through the manager, so it can be
        // found by its handle as in the game. The manager owns it; the returned pointer is good
        // until the character is removed.
        PlayerBriefBuilder kPlayer;
        kPlayer.Handle(usHandle)
            .Name("P" + std::to_string(usHandle))
            .Position(1, 1)
            .State(1)
            .Class(1);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kPlayer.Bytes().data(),
                                                                    kPlayer.Bytes().size());
        // The fatal assertions cannot be used in a function that returns a value, so the failure
        // is recorded here and null is returned. Callers check for null themselves to stop the
        // test.
        if (!pkChar) {
            ADD_FAILURE() << "no character";
            return nullptr;
        }
        pkChar->SetPosition(NiPoint3(x, y, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        // The root is made visible explicitly. A culled target makes a projectile arrive at once,
        // and the aura rules look at the owner too, so a hidden character would change the
        // results.
        pkChar->GetRootNode()->SetAppCulled(false);
        if (bBody) {
            NiNodePtr spBody = new NiNode;
            spBody->SetName("TestBody");
            for (const BodyNode& kNode : kBody) {
                NiNodePtr spNode = new NiNode;
                spNode->SetName(kNode.m_pcName);
                spNode->SetTranslate(kNode.m_kOffset);
                spBody->AttachChild(spNode);
            }
            pkChar->GetRootNode()->AttachChild(spBody);
            // Binding the model makes the nodes available through GetSlotNode; attaching it to the
            // root only puts it into the scene. Both are needed, because tests look nodes up by
            // slot and also by name from the root.
            pkChar->m_kLook.BindModel(spBody);
            m_kBodies.push_back(spBody);
        }
        // Computes the world transforms from the local ones. Without it the nodes would not yet
        // reflect the position: the chest of a character at (100, 200, 0) must stand at (101, 202,
        // 35) before an effect is placed on it.
        pkChar->GetRootNode()->Update(0.0f);
        return pkChar;
    }

    // An "ActionEffectInfo.brn" row as a table hands it out: its length in front.
    const std::uint8_t* ActionRow(const char* pcName, const char* pcPoint, bool bFollow,
                                  bool bFace) {
        // Two bytes of length and 60 bytes of row. Counted from the row's start, the effect name
        // takes bytes 4 to 35, the attach point's name bytes 36 to 52, and the follow and facing
        // flags are bytes 53 and 54. The stored length is 62, as it includes its own two bytes.
        std::vector<std::uint8_t> kRow(2 + 60, 0);
        LittleEndian::StoreU16(kRow.data(), static_cast<std::uint16_t>(kRow.size()));
        std::snprintf(reinterpret_cast<char*>(kRow.data() + 2 + 4), 32, "%s", pcName);
        std::snprintf(reinterpret_cast<char*>(kRow.data() + 2 + 36), 17, "%s", pcPoint);
        kRow[2 + 53] = bFollow ? 1 : 0;
        kRow[2 + 54] = bFace ? 1 : 0;
        m_kRows.push_back(std::move(kRow));
        // The returned pointer skips the length, which stays readable just in front of it. Adding
        // more rows may move the inner vectors but not their heap buffers, so pointers handed out
        // earlier stay valid until the fixture is destroyed.
        return m_kRows.back().data() + 2;
    }

    // Only the effect at index 1 is filled in, so callers must spawn index 1. The sequence id 77
    // shows up on an effect only when the name begins with '*'.
    static ActionRecord SkillRecord(const char* pcName, std::uint32_t uiPoint, bool bFollow) {
        ActionRecord kRecord;
        kRecord.uiSequenceId = 77;
        std::snprintf(kRecord.aacEffectName[1], sizeof(kRecord.aacEffectName[1]), "%s", pcName);
        kRecord.auiEffectAttach[1] = uiPoint;
        kRecord.auiEffectFollow[1] = bFollow ? 1 : 0;
        return kRecord;
    }

    // A model whose one controller spans fLength seconds.
    static NiNodePtr AnimatedModel(float fLength) {
        NiNodePtr spRoot = new NiNode;
        // The interpolator holds just a default transform, so nothing visibly moves. The
        // controller is there for its key range, from which the length of the animation is taken.
        NiRefPtr<NiTimeController> spTimer =
            new NiTransformController(new NiTransformInterpolator(NiQuatTransform()));
        spTimer->SetLoKeyTime(0.0f);
        spTimer->SetHiKeyTime(fLength);
        // Setting the target also puts the controller into the node's controller list. That list
        // keeps it alive once the local pointer goes out of scope on return.
        spTimer->SetTarget(spRoot);
        return spRoot;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    EffectHolderHooks* m_pkHolderBefore = nullptr;
    CharHudHooks* m_pkHudBefore = nullptr;
    HitRecorder m_kHits;
    std::uint8_t m_ucAuraBefore = 1;
    // Holds a reference to each body built by MakeChar, so the nodes outlive the characters they
    // were attached to.
    std::vector<NiNodePtr> m_kBodies;
    // Storage behind the pointers returned by ActionRow. Clearing it during a test would leave
    // those pointers dangling.
    std::vector<std::vector<std::uint8_t>> m_kRows;
};

// Attached effects ---------------------------------------------------------------------------

TEST_F(EffectOnCharTest, AnAttachedEffectFollowsItsNodeAndAPinnedOneKeepsItsPlace) {
    Char* pkChar = MakeChar(5, 100.0f, 200.0f, true);
    ASSERT_NE(pkChar, nullptr);
    AttachEff* pkFollow = nullptr;
    AttachEff* pkPinned = nullptr;
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkFollow, "Spark", pkChar, kEffectAttachChest,
                                               10.0f, true, false, false, true));
    // Differs from the call above only in the third flag after the start time, which pins the
    // effect to the place where it was created.
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkPinned, "Spark", pkChar, kEffectAttachChest,
                                               10.0f, true, false, true, true));
    NiNode* pkChest = pkChar->m_kLook.GetSlotNode(SLOT_CHEST);
    EXPECT_EQ(pkFollow->GetTarget(), pkChest);
    EXPECT_TRUE(pkChar->Contains(pkFollow));
    // Comes to (101, 202, 35). The pinned effect is compared with it before any update has run, so
    // its model must be placed while it is being added.
    const NiPoint3 kStart = NiPoint3(100.0f, 200.0f, 0.0f) + OffsetOf("Chest");
    EXPECT_TRUE(Near(pkPinned->GetModel()->GetTranslate(), kStart)) << "pinned at once";

    // The character moves, turns and grows.
    pkChar->SetPosition(NiPoint3(150.0f, 260.0f, 5.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    // A negative scale makes sure that the effect takes the absolute value: the model must end up
    // at 2 and not at -2.
    pkChar->GetRootNode()->SetScale(-2.0f);
    pkChar->GetRootNode()->Update(0.0f);
    EffectManager::Update(10.1f);
    // The expected place is read from the node itself, since turning and scaling the character
    // also moves the chest's offset and position plus offset no longer holds.
    EXPECT_TRUE(Near(pkFollow->GetModel()->GetTranslate(), pkChest->GetWorldTranslate()));
    EXPECT_TRUE(Near(pkPinned->GetModel()->GetTranslate(), kStart)) << "pinned";
    // Pinning fixes the position only. Rotation and scale are still taken from the node for both
    // effects.
    for (AttachEff* pkEffect : {pkFollow, pkPinned}) {
        EXPECT_TRUE(
            Near(pkEffect->GetModel()->GetRotate().GetCol(0), pkChest->GetWorldRotate().GetCol(0)));
        EXPECT_FLOAT_EQ(pkEffect->GetModel()->GetScale(), 2.0f) << "the absolute scale";
    }
}

TEST_F(EffectOnCharTest, ADroppedNodeLeavesTheEffectStandingInFrontOfItsOwner) {
    Char* pkChar = MakeChar(6, 100.0f, 200.0f, false);
    ASSERT_NE(pkChar, nullptr);
    NiNodePtr spNode = new NiNode;
    pkChar->GetRootNode()->AttachChild(spNode);
    // The effect knows its owner by the handle 6 and not by pointer. That is how it can look for
    // the character after the node is gone, and notice when the character itself no longer exists.
    AttachEff* pkEffect = EffectManager::CreateAttachedEffect("Spark", 6, 0.0f, 1.0f, 0.0f, 0);
    ASSERT_NE(pkEffect, nullptr);
    pkEffect->SetTarget(spNode, nullptr);
    // "Spark" has no animation, so without looping the effect would end at the first update and
    // there would be no position left to check.
    pkEffect->SetLoop(true);
    EffectManager::StartEffect(pkEffect);

    // The character drops the node: the effect holds its only reference.
    pkChar->GetRootNode()->DetachChild(spNode);
    // The test's own reference has to go as well. The effect treats the node as dropped when it is
    // the last one holding it; with this pointer still set, it would go on following the detached
    // node.
    spNode = nullptr;
    EffectManager::Update(10.1f);
    EXPECT_EQ(pkEffect->GetTarget(), nullptr);
    // The owner stands at (100, 200, 0) and the direction is (0, 1, 0), so 30 along it gives y =
    // 230 and the lift gives z = 35.
    EXPECT_TRUE(Near(pkEffect->GetPosition(), NiPoint3(100.0f, 230.0f, 35.0f)))
        << "30 along its direction and 35 up";

    // This mode leaves out both the 30 in front and the 35 up, so the effect stands exactly on its
    // owner's position.
    pkEffect->SetPlacementMode(AttachEff::kPlaceAtOwner);
    EffectManager::Update(10.2f);
    EXPECT_TRUE(Near(pkEffect->GetPosition(), NiPoint3(100.0f, 200.0f, 0.0f)));

    // Without the owner it stays where it was.
    CharManager::GetInstance().RemoveEverything();
    EffectManager::Update(10.3f);
    EXPECT_TRUE(Near(pkEffect->GetPosition(), NiPoint3(100.0f, 200.0f, 0.0f)));
}

TEST_F(EffectOnCharTest, AnAttachedEffectEndsWithItsAnimationOrAfterItsOwnDuration) {
    Char* pkChar = MakeChar(7, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    AttachEff* pkByAnimation = nullptr;
    AttachEff* pkByDuration = nullptr;
    AttachEff* pkLooping = nullptr;
    ASSERT_TRUE(EffectManager::AddModelOnNode(&pkByAnimation, AnimatedModel(0.5f),
                                              pkChar->GetRootNode(), 10.0f, false));
    ASSERT_TRUE(EffectManager::AddModelOnNode(&pkByDuration, AnimatedModel(0.5f),
                                              pkChar->GetRootNode(), 10.0f, false));
    ASSERT_TRUE(EffectManager::AddModelOnNode(&pkLooping, AnimatedModel(0.5f),
                                              pkChar->GetRootNode(), 10.0f, true));
    // A negative duration means that none was set, and the length of the animation decides. Any
    // positive value set later takes precedence over the animation.
    EXPECT_FLOAT_EQ(pkByAnimation->GetDuration(), -1.0f);
    pkByDuration->SetDuration(2.0f);
    // The end is start plus length, 10 + 0.5 = 10.5, and the comparison is strict: at exactly 10.5
    // the effect still runs, just after it is finished. With the duration of 2 the limit moves to
    // 12.
    EXPECT_FALSE(pkByAnimation->IsFinished(10.5f));
    EXPECT_TRUE(pkByAnimation->IsFinished(10.51f)) << "the 0.5 s animation";
    EXPECT_FALSE(pkByDuration->IsFinished(11.9f)) << "a positive duration decides";
    EXPECT_TRUE(pkByDuration->IsFinished(12.01f));
    EXPECT_FALSE(pkLooping->IsFinished(100.0f));

    EffectManager::Update(10.6f);
    // The update may have destroyed the effect, so from here on its pointer serves only for the
    // lookup and must not be read through.
    EXPECT_FALSE(EffectManager::IsRegistered(pkByAnimation));
    EXPECT_TRUE(EffectManager::IsRegistered(pkByDuration));
    EffectManager::Update(12.1f);
    EXPECT_FALSE(EffectManager::IsRegistered(pkByDuration));
    // The looping effect is the one left. It has neither a duration nor an end of its own.
    EXPECT_EQ(EffectManager::GetCount(), 1u);

    // One on the character's holder leaves it when it ends.
    AttachEff* pkOn = EffectManager::AddEffectOnCharNode("Spark", pkChar, 2, 12.1f, true);
    ASSERT_NE(pkOn, nullptr);
    EXPECT_TRUE(pkChar->Contains(pkOn));
    EXPECT_EQ(pkOn->GetTarget(), pkChar->m_kLook.GetSlotNode(SLOT_CHEST));
    EffectManager::Update(12.2f);
    EXPECT_FALSE(EffectManager::IsRegistered(pkOn)) << "no animation: over at once";
    EXPECT_FALSE(pkChar->Contains(pkOn)) << "it left its holder";
}

TEST_F(EffectOnCharTest, AuraEffectsFollowTheOptionAndTheirOwnersLook) {
    Char* pkChar = MakeChar(8, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    AttachEff* pkAura = nullptr;
    AttachEff* pkPlain = nullptr;
    // The two effects differ only in the second flag after the start time, which puts the first
    // under the aura rule. The plain one is the control: whatever hides auras alone must leave it
    // visible.
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkAura, "Spark", pkChar, kEffectAttachRoot, 10.0f,
                                               true, true, false, true));
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkPlain, "Spark", pkChar, kEffectAttachRoot, 10.0f,
                                               true, false, false, true));
    EXPECT_TRUE(pkAura->IsAura());
    EXPECT_TRUE(pkAura->GetAuraRule());

    EffectManager::Update(10.1f);
    EXPECT_FALSE(pkAura->GetModel()->GetAppCulled()) << "on, a visible owner, no map row";

    GetGraphicOptionBlock().m_ucCharacterAura = 0;
    // The option is read while the effects are updated, so the change shows after this call.
    EffectManager::Update(10.2f);
    EXPECT_TRUE(pkAura->GetModel()->GetAppCulled()) << "\"ChrAura\" off";
    EXPECT_FALSE(pkPlain->GetModel()->GetAppCulled()) << "rule 0 is always shown";

    GetGraphicOptionBlock().m_ucCharacterAura = 1;
    EffectManager::SetAuraVisible(false);
    EXPECT_TRUE(pkAura->GetModel()->GetAppCulled()) << "at once";
    EXPECT_FALSE(pkPlain->GetModel()->GetAppCulled());

    // A holder hidden hides its rule-0 effects only until their next update.
    pkChar->SetVisible(false);
    EXPECT_TRUE(pkPlain->GetModel()->GetAppCulled());
    // One update undoes both hides. The plain effect is shown without a condition, and the aura's
    // state is worked out anew with the option back on, so SetAuraVisible(false) does not outlast
    // the next update.
    EffectManager::Update(10.3f);
    EXPECT_FALSE(pkPlain->GetModel()->GetAppCulled());
    EXPECT_FALSE(pkAura->GetModel()->GetAppCulled()) << "shown again by its rules";
}

TEST_F(EffectOnCharTest, AurasHideOnMapsOfKindTwo) {
    // Two maps: "Arena" of kind 2 (MapInfo byte 54), "Field" of kind 0.
    TableWriter kWriter(MapInfoHolder::kVersion);
    for (const auto& [usId, pcName, ucKind] :
         {std::tuple<std::uint16_t, const char*, std::uint8_t>{1, "Arena", 2},
          std::tuple<std::uint16_t, const char*, std::uint8_t>{2, "Field", 0}}) {
        // The row starts with the two-byte map id, followed by a name field of 12 bytes, and byte
        // 54 holds the kind. The other bytes stay zero.
        std::vector<std::uint8_t> kRow(80, 0);
        LittleEndian::StoreU16(kRow.data(), usId);
        std::snprintf(reinterpret_cast<char*>(kRow.data() + 2), 12, "%s", pcName);
        kRow[54] = ucKind;
        ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
    }
    const std::string kPath = m_kFolder.PathOf("MapInfo.brn");
    // The table is loaded only if writing it succeeded. Loading fills the shared map table, which
    // is why the test releases it at its end.
    ASSERT_TRUE(kWriter.Write(kPath) && MapInfoHolder::Load(kPath.c_str()));

    Char* pkChar = MakeChar(11, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    AttachEff* pkAura = nullptr;
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkAura, "Spark", pkChar, kEffectAttachRoot, 10.0f,
                                               true, true, false, true));
    // The world is shared by all tests, so its map name is saved here and put back below.
    const Name12 kBefore = World::GetInstance().GetCurrentMapName();
    World::GetInstance().SetCurrentMapName(Name12("Arena"));
    // The map is looked up by its current name at each update, so changing the name is enough to
    // switch the rule: kind 2 hides the aura, kind 0 shows it again.
    EffectManager::Update(10.1f);
    EXPECT_TRUE(pkAura->GetModel()->GetAppCulled());
    World::GetInstance().SetCurrentMapName(Name12("Field"));
    EffectManager::Update(10.2f);
    EXPECT_FALSE(pkAura->GetModel()->GetAppCulled());
    World::GetInstance().SetCurrentMapName(kBefore);
    MapInfoHolder::ReleaseInstance();
}

TEST_F(EffectOnCharTest, AMainCharactersAuraHidesWhileItGlowsAndAGoneOwnerChangesNothing) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->SetHandle(9);
    Char* pkMain = g_PKMAINCHAR;
    AttachEff* pkAura = nullptr;
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkAura, "Spark", pkMain, kEffectAttachRoot, 10.0f,
                                               true, true, false, true));
    EffectManager::Update(10.1f);
    // The expected value is taken from the character, so the check holds whether or not the main
    // character happens to glow: glowing hides the aura, not glowing shows it.
    EXPECT_EQ(pkAura->GetModel()->GetAppCulled(), pkMain->GetLookGlow());
    if (!pkMain->GetLookGlow()) {
        // No character has this handle, so the owner cannot be found. With an owner the update
        // would show the hidden aura again; without one it must leave the hidden state alone.
        pkAura->SetOwnerHandle(0x1234);
        pkAura->SetVisible(false);
        EffectManager::Update(10.2f);
        EXPECT_TRUE(pkAura->GetModel()->GetAppCulled()) << "no owner: left as it was";
    }
}

TEST_F(EffectOnCharTest, ADestroyedCharacterTakesItsAttachedEffectsAndFreesItsOthers) {
    Char* pkChar = MakeChar(10, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    AttachEff* pkOn = nullptr;
    ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkOn, "Spark", pkChar, kEffectAttachChest, 10.0f,
                                               true, false, false, true));
    // This effect stands on the ground and does not follow a node, so it is not in the character's
    // holder. It only refers to the character as its owner, which is the link that has to be cut
    // when the character is destroyed.
    Effect* pkStanding = EffectManager::SpawnActionEffect(
        ActionRow("Spark", "Op_Ground", false, false), 1, 0.0f, pkChar, pkChar, 0);
    ASSERT_NE(pkStanding, nullptr);
    EXPECT_EQ(pkStanding->GetOwner(), pkChar);
    ASSERT_EQ(EffectManager::GetCount(), 2u);

    CharManager::GetInstance().RemoveEverything();
    EXPECT_EQ(EffectManager::GetCount(), 1u) << "the attached effect went with its character";
    EXPECT_TRUE(EffectManager::IsRegistered(pkStanding));
    EXPECT_EQ(pkStanding->GetOwner(), nullptr) << "nothing reaches the character any more";
    // Runs the remaining effect once more without its owner, to show that an update copes with the
    // owner being null.
    EffectManager::Update(10.1f);
}

// Attach points ------------------------------------------------------------------------------

TEST_F(EffectOnCharTest, EveryAttachPointPlacesOrFollowsAsItsTableSays) {
    struct Case {
        std::uint32_t m_uiPoint;
        const char* m_pcNode;  // the body node followed, or null for a plain effect
        bool m_bTargetsNode;   // the node is the target's
        float m_fHeightNoNode; // the height above the position without body nodes
    };
    // The heights count only in the run without body nodes. Points on the actor then fall back to
    // a fixed height above its position, for example 53 for the hair, while the two points on the
    // target fall back to the position itself.
    const Case kCases[] = {
        {0, "HairLink", false, 53.0f},     {1, "Chest", false, 30.0f},
        {2, "Shield", false, 25.0f},       {3, "Weapon", false, 25.0f},
        {4, "LeftShoesAcc", false, 10.0f}, {5, "RightShoesAcc", false, 10.0f},
        {11, "World", false, 10.0f},       {12, "World", true, 0.0f},
        {14, "HairLink", true, 0.0f},
    };
    for (bool bBody : {true, false}) {
        // The second run uses the handles 20 and 21 again, so the characters and effects of the
        // first run have to be gone before new ones are made.
        CharManager::GetInstance().RemoveEverything();
        EffectManager::ClearAll();
        Char* pkActor = MakeChar(20, 100.0f, 200.0f, bBody);
        Char* pkTarget = MakeChar(21, 300.0f, 200.0f, bBody);
        ASSERT_NE(pkTarget, nullptr);
        for (const Case& kCase : kCases) {
            SCOPED_TRACE(testing::Message() << "point " << kCase.m_uiPoint << " body " << bBody);
            const ActionRecord kRecord = SkillRecord("Spark", kCase.m_uiPoint, true);
            Effect* pkEffect =
                EffectManager::SpawnSkillEffect(&kRecord, 1, pkActor, pkTarget, false);
            ASSERT_NE(pkEffect, nullptr);
            Char* pkOwner = kCase.m_bTargetsNode ? pkTarget : pkActor;
            const NiPoint3 kBase = pkOwner->GetPosition();
            AttachEff* pkAttached = NiDynamicCast<AttachEff>(pkEffect);
            if (bBody) {
                ASSERT_NE(pkAttached, nullptr) << "a node to follow";
                // Compares the node itself and not its place. With the target's points it also
                // shows that the node belongs to the target: both characters have nodes of the
                // same names.
                EXPECT_EQ(pkAttached->GetTarget(),
                          pkOwner->GetRootNode()->FindObjectByName(kCase.m_pcNode));
                EXPECT_TRUE(pkOwner->Contains(pkAttached)) << "in the node owner's holder";
            } else {
                EXPECT_EQ(pkAttached, nullptr) << "no node: a plain effect";
                EXPECT_TRUE(Near(pkEffect->GetPosition(),
                                 kBase + NiPoint3(0.0f, 0.0f, kCase.m_fHeightNoNode)));
            }
            // The record carries the sequence 77, but the name has no leading '*', so the effect
            // stays unbound and reports 0.
            EXPECT_EQ(pkEffect->GetBoundSequence(), 0u);
        }
    }
}

TEST_F(EffectOnCharTest, PointsWithoutANodeGivePlainEffectsEvenWhenFollowing) {
    Char* pkActor = MakeChar(30, 100.0f, 200.0f, true);
    Char* pkTarget = MakeChar(31, 300.0f, 250.0f, true);
    ASSERT_NE(pkTarget, nullptr);
    const NiPoint3 kTargetChest = NiPoint3(300.0f, 250.0f, 0.0f) + OffsetOf("Chest");
    const NiPoint3 kActorChest = NiPoint3(100.0f, 200.0f, 0.0f) + OffsetOf("Chest");
    struct Case {
        const char* m_pcPoint;
        NiPoint3 m_kExpected;
    };
    // The follow flag is set for each of these points and has no effect. The two "BC" points take
    // x and y from the target's chest and the height from the actor's, which gives (301, 252, 35)
    // here.
    const Case kCases[] = {
        {"Op_Chest", kTargetChest},
        {"BC_ChestParallel", NiPoint3(kTargetChest.x, kTargetChest.y, kActorChest.z)},
        {"BC_ChestToChest", NiPoint3(kTargetChest.x, kTargetChest.y, kActorChest.z)},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcPoint);
        Effect* pkEffect = EffectManager::SpawnActionEffect(
            ActionRow("Spark", kCase.m_pcPoint, true, false), 1, 0.0f, pkActor, pkTarget, 0);
        ASSERT_NE(pkEffect, nullptr);
        EXPECT_EQ(NiDynamicCast<AttachEff>(pkEffect), nullptr);
        EXPECT_TRUE(Near(pkEffect->GetPosition(), kCase.m_kExpected));
        // These points are worked out from the target's chest, so without a target nothing is
        // spawned, not even at the actor.
        EXPECT_EQ(EffectManager::SpawnActionEffect(ActionRow("Spark", kCase.m_pcPoint, true, false),
                                                   1, 0.0f, pkActor, nullptr, 0),
                  nullptr)
            << "needs a target";
    }
}

TEST_F(EffectOnCharTest, AnActionEffectsNameDelayFacingAndUnknownPoint) {
    Char* pkActor = MakeChar(40, 100.0f, 200.0f, true);
    ASSERT_NE(pkActor, nullptr);
    // Turns the actor to +x, away from the +y that MakeChar gives it, so the facing check below
    // can tell the actor's direction from that starting value.
    pkActor->SetPosition(NiPoint3(100.0f, 200.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    pkActor->GetRootNode()->Update(0.0f);

    // A name the table does not know: the actor's position, following its root.
    Effect* pkGround = EffectManager::SpawnActionEffect(ActionRow("Spark", "Nowhere", true, false),
                                                        1, -2.0f, pkActor, nullptr, 0);
    ASSERT_NE(pkGround, nullptr);
    AttachEff* pkAttached = NiDynamicCast<AttachEff>(pkGround);
    ASSERT_NE(pkAttached, nullptr);
    EXPECT_EQ(pkAttached->GetTarget(), pkActor->GetRootNode());
    // The delay is added to the published frame time but not below zero: -2 gives 10 and not 8,
    // whereas the 0.25 below gives 10.25.
    EXPECT_FLOAT_EQ(pkGround->GetStartTime(), 10.0f) << "a negative delay starts it now";

    Effect* pkLater = EffectManager::SpawnActionEffect(ActionRow("Spark", "Chest", false, true), 1,
                                                       0.25f, pkActor, nullptr, 0);
    ASSERT_NE(pkLater, nullptr);
    EXPECT_FLOAT_EQ(pkLater->GetStartTime(), 10.25f);
    EXPECT_TRUE(Near(pkLater->GetDirection(), NiPoint3(1.0f, 0.0f, 0.0f))) << "faces the actor";

    // A '*' name binds the effect to the sequence; the name is loaded without it.
    Effect* pkBound = EffectManager::SpawnActionEffect(ActionRow("*Spark", "Chest", false, false),
                                                       55, 0.0f, pkActor, nullptr, 0);
    ASSERT_NE(pkBound, nullptr);
    // For an action effect the bound sequence is the number passed to the call, here 55. A skill
    // effect takes it from its record instead.
    EXPECT_EQ(pkBound->GetBoundSequence(), 55u);
    // An unloadable model, a missing row and a missing actor all end in a null result, so callers
    // have to check it before they use the effect.
    EXPECT_EQ(EffectManager::SpawnActionEffect(ActionRow("Missing", "Chest", false, false), 1, 0.0f,
                                               pkActor, nullptr, 0),
              nullptr);
    EXPECT_EQ(EffectManager::SpawnActionEffect(nullptr, 1, 0.0f, pkActor, nullptr, 0), nullptr);
    EXPECT_EQ(EffectManager::SpawnActionEffect(ActionRow("Spark", "Chest", false, false), 1, 0.0f,
                                               nullptr, nullptr, 0),
              nullptr);
}

TEST_F(EffectOnCharTest, AnActionEffectIsScaledToTheActorsSizeBound) {
    WriteModel("Sized", {}, 10.0f);
    Char* pkSmall = MakeChar(41, 0.0f, 0.0f, true);
    Char* pkLarge = MakeChar(43, 50.0f, 0.0f, true);
    ASSERT_NE(pkLarge, nullptr);
    pkLarge->GetRootNode()->AttachChild(SizeBound(25.0f));
    // The triangle was attached after the character's last update, so its world bound has to be
    // computed before the ratio can be taken from it.
    pkLarge->GetRootNode()->Update(0.0f);
    struct Case {
        Char* m_pkActor;
        float m_fScale;
    };
    // The ratio is the actor's bound divided by the model's: 25 / 10 = 2.5 for the large one. The
    // small one has no bound of its own and keeps the scale 1.
    for (const Case& kCase : {Case{pkSmall, 1.0f}, Case{pkLarge, 2.5f}}) {
        Effect* pkEffect = EffectManager::SpawnActionEffect(
            ActionRow("Sized", "Chest", false, false), 1, 0.0f, kCase.m_pkActor, nullptr, 0);
        ASSERT_NE(pkEffect, nullptr);
        // The ratio is applied to the placement node and not to the effect's model, so look there
        // when a size seems wrong.
        EXPECT_NEAR(pkEffect->GetPlacementNode()->GetScale(), kCase.m_fScale, 1e-3f)
            << "no bound in the actor gives 1";
    }
    EXPECT_NEAR(EffectManager::GetSizeRatioByName("Sized", pkLarge->GetRootNode()), 2.5f, 1e-3f);
    // A missing root or an unloadable model also gives 1, so the result can be used as a scale
    // without a check.
    EXPECT_FLOAT_EQ(EffectManager::GetSizeRatioByName("Sized", nullptr), 1.0f);
    EXPECT_FLOAT_EQ(EffectManager::GetSizeRatioByName("Missing", pkLarge->GetRootNode()), 1.0f);
}

TEST_F(EffectOnCharTest, ASkillEffectAtThePickedSpotAndIndexesOutOfRange) {
    Char* pkActor = MakeChar(42, 100.0f, 200.0f, true);
    ASSERT_NE(pkActor, nullptr);
    pkActor->SetSkillSpot(400, 500, true);
    // The record asks to follow the chest. The picked spot takes precedence over that, so the
    // first spawn below is a plain effect at (400, 500).
    const ActionRecord kRecord = SkillRecord("*Spark", 1, true);
    Effect* pkEffect = EffectManager::SpawnSkillEffect(&kRecord, 1, pkActor, nullptr, true);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_EQ(NiDynamicCast<AttachEff>(pkEffect), nullptr) << "no node at the spot";
    EXPECT_FLOAT_EQ(pkEffect->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(pkEffect->GetPosition().y, 500.0f);
    EXPECT_EQ(pkEffect->GetBoundSequence(), 77u) << "the record's own sequence";
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    // Spawning at the spot consumes it. The next call with the same arguments finds none and
    // follows the chest node as the record says.
    EXPECT_FALSE(pkActor->GetSkillSpot(uiX, uiY)) << "the spot is used up";

    // Without a valid spot the attach point decides.
    Effect* pkChest = EffectManager::SpawnSkillEffect(&kRecord, 1, pkActor, nullptr, true);
    ASSERT_NE(pkChest, nullptr);
    EXPECT_NE(NiDynamicCast<AttachEff>(pkChest), nullptr);

    // Valid effect indexes are 0 to 2, and valid attach points 0 to 14. One past either range
    // yields null instead of a fallback place.
    EXPECT_EQ(EffectManager::SpawnSkillEffect(&kRecord, 3, pkActor, nullptr, false), nullptr)
        << "three effects fit a record";
    const ActionRecord kFar = SkillRecord("Spark", 15, false);
    EXPECT_EQ(EffectManager::SpawnSkillEffect(&kFar, 1, pkActor, nullptr, false), nullptr)
        << "no point past the fifteen";
}

// Projectiles --------------------------------------------------------------------------------

class ProjectileTest : public EffectOnCharTest {
protected:
    void SetUp() override {
        // The base comes first: it starts the engine and creates the folder that WriteModel and
        // MakeChar depend on.
        EffectOnCharTest::SetUp();
        WriteModel("Arrow");
        WriteModel("Hit");
        // The two stand 400 apart along y, so at the default speed of 500 a shot takes about 0.8
        // seconds, many frames of the 0.05 seconds used below.
        m_pkShooter = MakeChar(50, 0.0f, 0.0f, true);
        m_pkTarget = MakeChar(51, 0.0f, 400.0f, true);
        auto spEntry = std::make_unique<BattleDamage>();
        spEntry->m_uiFlags = 25;
        spEntry->m_usTarget = 51;
        spEntry->m_bShowNumber = 1;
        m_kDamage.push_back(std::move(spEntry));
    }

    // Launches shot 7 without a hit effect, finds the projectile again by the shot id and the
    // shooter's handle 50, and only then sets the hit name. Returns null when the launch is
    // refused. The damage list is copied, so m_kDamage can be used for another launch.
    ArrowEff* Launch(const char* pcHit, float fSpeed = 500.0f) {
        if (!EffectManager::LaunchProjectileById("Arrow", nullptr, m_pkShooter, m_pkTarget, 10.0f,
                                                 fSpeed, 7, &m_kDamage, 0, true)) {
            return nullptr;
        }
        ArrowEff* pkArrow = EffectManager::FindProjectile(7, 50);
        if (pkArrow) {
            pkArrow->SetHitEffectName(pcHit);
        }
        return pkArrow;
    }

    std::size_t HitsOn51() const {
        std::size_t uiCount = 0;
        for (const auto& kShown : m_kHits.m_kShown) {
            uiCount += kShown.first == 51 ? 1 : 0;
        }
        return uiCount;
    }

    // Both characters belong to the character manager. A test that removes one has to clear its
    // pointer here.
    Char* m_pkShooter = nullptr;
    Char* m_pkTarget = nullptr;
    BattleDamageList m_kDamage;
};

TEST_F(ProjectileTest, AProjectileHomesOnAMovingTargetAndLandsWithItsHit) {
    ArrowEff* pkArrow = Launch("Hit");
    ASSERT_NE(pkArrow, nullptr);
    EXPECT_EQ(pkArrow->GetShotId(), 7u);
    EXPECT_EQ(pkArrow->GetPendingDamageList().size(), 1u) << "a copy of the damage";
    // Comes to (5, 0, 35): the weapon hand beside the body, raised from its own height of 28 to
    // the chest's 35.
    const NiPoint3 kLaunch(OffsetOf("Weapon").x, OffsetOf("Weapon").y, OffsetOf("Chest").z);
    EXPECT_TRUE(Near(pkArrow->GetPosition(), kLaunch)) << "the hand's x and y, the chest's z";

    float fTime = 10.0f;
    bool bSawSideways = false;
    // The time limit keeps a projectile that does not arrive from looping forever. The flight
    // should end near 10.8, well before 12.
    while (EffectManager::IsRegistered(pkArrow) && fTime < 12.0f) {
        fTime += 0.05f;
        PublishFrameTime(fTime);
        // The target walks sideways.
        m_pkTarget->SetPosition(NiPoint3((fTime - 10.0f) * 100.0f, 400.0f, 0.0f),
                                NiPoint3(0.0f, 1.0f, 0.0f));
        m_pkTarget->GetRootNode()->Update(0.0f);
        EffectManager::Update(fTime);
        // Registration is checked first because the update may have removed the projectile, after
        // which its position cannot be read.
        if (EffectManager::IsRegistered(pkArrow) && pkArrow->GetPosition().x > 1.0f) {
            bSawSideways = true;
        }
    }
    EXPECT_FALSE(EffectManager::IsRegistered(pkArrow)) << "it arrived";
    EXPECT_TRUE(bSawSideways) << "it followed the target";
    EXPECT_EQ(HitsOn51(), 1u) << "the damage was applied once, on arrival";
    // The hit effect is created in the same update that removes the projectile, so it is the only
    // one left. The check is fatal since the first list entry is read next.
    ASSERT_EQ(EffectManager::GetCount(), 1u) << "the hit effect";
    NiPoint3 kChest;
    m_pkTarget->GetChestPoint(kChest);
    EXPECT_TRUE(Near(EffectManager::GetEffects()[0]->GetPosition(), kChest)) << "hit point 0";
}

TEST_F(ProjectileTest, AVanishedTargetStopsTheProjectileWithoutAHitButWithTheDamage) {
    ArrowEff* pkArrow = Launch("Hit");
    ASSERT_NE(pkArrow, nullptr);
    PublishFrameTime(10.05f);
    EffectManager::Update(10.05f);
    const NiPoint3 kWhere = pkArrow->GetPosition();
    CharManager::GetInstance().Remove(m_pkTarget);
    m_pkTarget = nullptr;
    EffectManager::Update(10.1f);
    // Arrival and removal take two updates. This one only marks the projectile as arrived, so it
    // can still be read here; the next one removes it.
    EXPECT_TRUE(pkArrow->HasArrived()) << "stopped where it was";
    EXPECT_TRUE(Near(pkArrow->GetPosition(), kWhere));
    EffectManager::Update(10.15f);
    EXPECT_FALSE(EffectManager::IsRegistered(pkArrow));
    EXPECT_EQ(EffectManager::GetCount(), 0u) << "no hit effect";
    EXPECT_EQ(m_kHits.m_kShown.size(), 0u) << "the number shows only on an existing target";
}

TEST_F(ProjectileTest, AHiddenTargetGetsTheHitOnRemovalAndADashNameNone) {
    for (const char* pcHit : {"Hit", "-Hit"}) {
        SCOPED_TRACE(pcHit);
        EffectManager::ClearAll();
        m_kHits.m_kShown.clear();
        // A hidden target is not flown to. The projectile counts as arrived at its first update,
        // although the 400 units would take far longer than 0.05 seconds.
        m_pkTarget->GetRootNode()->SetAppCulled(true);
        ArrowEff* pkArrow = Launch(pcHit);
        ASSERT_NE(pkArrow, nullptr);
        EffectManager::Update(10.05f);
        EXPECT_TRUE(pkArrow->HasArrived());
        EffectManager::Update(10.1f);
        EXPECT_FALSE(EffectManager::IsRegistered(pkArrow));
        // A hit name starting with '-' suppresses the hit effect in this case. The damage does not
        // depend on it and is delivered in both rounds.
        EXPECT_EQ(EffectManager::GetCount(), pcHit[0] == '-' ? 0u : 1u);
        EXPECT_EQ(HitsOn51(), 1u);
        m_pkTarget->GetRootNode()->SetAppCulled(false);
    }
}

TEST_F(ProjectileTest, ARemovedProjectileStillDeliversItsDamageOnce) {
    ArrowEff* pkArrow = Launch("Hit");
    ASSERT_NE(pkArrow, nullptr);
    // Removed before its first update, so it has not arrived. The damage is released all the same,
    // but no hit effect appears.
    EffectManager::RemoveEffect(pkArrow);
    EXPECT_EQ(HitsOn51(), 1u) << "by the destructor";
    EXPECT_EQ(EffectManager::GetCount(), 0u);
}

TEST_F(ProjectileTest, LaunchRefusalsAndTheWeaponCopy) {
    EXPECT_EQ(Launch("Hit", 0.0f), nullptr) << "speed 0";
    EXPECT_FALSE(EffectManager::LaunchProjectile("Arrow", "Hit", nullptr, m_pkTarget, 10.0f, 500.0f,
                                                 &m_kDamage, 0, true));
    EXPECT_FALSE(EffectManager::LaunchProjectile("Arrow", "Hit", m_pkShooter, nullptr, 10.0f,
                                                 500.0f, &m_kDamage, 0, true));
    EXPECT_FALSE(EffectManager::LaunchProjectile("Nothing", "Hit", m_pkShooter, m_pkTarget, 10.0f,
                                                 500.0f, &m_kDamage, 0, true));
    // None of the refused launches may leave a half-made projectile in the list.
    EXPECT_EQ(EffectManager::GetCount(), 0u);

    // No model of this name was written: the projectile shows a copy of the shooter's weapon
    // instead. The null damage list is accepted, and the false after the hit point selects the
    // left hand.
    ASSERT_TRUE(EffectManager::LaunchProjectileTagged(
        "MyWeaponSpin", "Hit", m_pkShooter, m_pkTarget, 10.0f, 500.0f, nullptr, 1, false, 33));
    ASSERT_EQ(EffectManager::GetCount(), 1u);
    ArrowEff* pkArrow = NiDynamicCast<ArrowEff>(EffectManager::GetEffects()[0]);
    ASSERT_NE(pkArrow, nullptr);
    EXPECT_EQ(pkArrow->GetTag(), 33u);
    // The value of a projectile launched without a shot id.
    EXPECT_EQ(pkArrow->GetShotId(), 0xFFFFu);
    NiAVObject* pkWeapon = pkArrow->GetModel()->FindObjectByName("MyWeapon");
    ASSERT_NE(pkWeapon, nullptr) << "a copy of the shooter's weapon node";
    // It has to be a separate node. Using the shooter's own would take the weapon out of its hand
    // and spin it there.
    EXPECT_NE(pkWeapon, m_pkShooter->m_kLook.GetSlotNode(SLOT_WEAPON));
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(-1.5707964f);
    // For a turn of 90 degrees this entry is 1 or -1 depending on the direction, so checking it
    // tells a turn of -90 degrees from one of +90.
    EXPECT_NEAR(pkWeapon->GetRotate().GetEntry(0, 1), kTurn.GetEntry(0, 1), 1e-5f)
        << "turned -90 degrees about z";
    const NiPoint3 kLaunch(OffsetOf("Shield").x, OffsetOf("Shield").y, OffsetOf("Chest").z);
    EXPECT_TRUE(Near(pkArrow->GetPosition(), kLaunch)) << "the left hand";
    const NiMatrix3 kBefore = pkWeapon->GetRotate();
    PublishFrameTime(10.1f);
    EffectManager::Update(10.1f);
    EXPECT_NE(pkWeapon->GetRotate().GetEntry(0, 0), kBefore.GetEntry(0, 0)) << "it spins";
}

} // namespace

namespace {

// What the characters and the services ask of the effects -----------------------------------

TEST_F(EffectOnCharTest, TheCharactersKeepEffectsByIdsThatGoStaleWithTheEffect) {
    Char* pkChar = MakeChar(60, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    CharEffectAnswers& kAnswers = CharEffectAnswers::Instance();
    // The character side keeps only this id and no pointer. It has to be looked up on each use,
    // which is what makes a removed effect harmless to it.
    const CharEffectId uiId = kAnswers.AddEffectOnChar("Spark", pkChar);
    ASSERT_NE(uiId, kNoCharEffect);
    Effect* pkEffect = EffectManager::FindEffectById(uiId);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_TRUE(pkEffect->GetLoop()) << "a state's effect lasts until it is removed";
    EXPECT_EQ(kAnswers.AddEffectOnChar("Missing", pkChar), kNoCharEffect);

    kAnswers.SetEffectShown(uiId, false, false);
    EXPECT_TRUE(pkEffect->GetModel()->GetAppCulled());
    kAnswers.RemoveEffect(uiId);
    EXPECT_EQ(EffectManager::FindEffectById(uiId), nullptr);
    // Both calls repeat work on an effect that is already gone. They must do nothing, since a
    // caller has no notice that its id went stale.
    kAnswers.RemoveEffect(uiId);
    kAnswers.SetEffectShown(uiId, true, true);
    EXPECT_EQ(EffectManager::GetCount(), 0u) << "a stale id finds nothing";

    const CharEffectId uiNext = kAnswers.AddEffectOnNode("Spark", pkChar->GetRootNode());
    EXPECT_NE(uiNext, uiId) << "ids are not reused";
}

TEST_F(EffectOnCharTest, AChainedFollowUpWaitsForTheFirstToEnd) {
    Char* pkChar = MakeChar(61, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    CharEffectAnswers& kAnswers = CharEffectAnswers::Instance();
    const CharEffectId uiFirst = kAnswers.AddEffectOnChar("Spark", pkChar);
    const CharEffectId uiSecond = kAnswers.AddEffectOnChar("Spark", pkChar);
    // The second effect has to be marked as waiting before the two are linked; it then stays
    // registered without starting.
    kAnswers.SetEffectFollowUp(uiSecond);
    kAnswers.ChainEffect(uiFirst, uiSecond);
    Effect* pkFirst = EffectManager::FindEffectById(uiFirst);
    Effect* pkSecond = EffectManager::FindEffectById(uiSecond);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_TRUE(pkSecond->IsWaiting());
    // Effects added this way loop, and a looping one would not end, so the follow-up could not
    // start. Chaining therefore takes the loop away from the first effect.
    EXPECT_FALSE(pkFirst->GetLoop()) << "the first hands over when it ends";

    // The first has no animation: it ends at the next frame and the second starts then.
    PublishFrameTime(11.0f);
    EffectManager::Update(11.0f);
    EXPECT_EQ(EffectManager::FindEffectById(uiFirst), nullptr);
    ASSERT_EQ(EffectManager::FindEffectById(uiSecond), pkSecond);
    EXPECT_FALSE(pkSecond->IsWaiting());
    // The start time is that of the hand-over, 11, and not the time 10 at which it was created, so
    // its animation would play from the beginning.
    EXPECT_FLOAT_EQ(pkSecond->GetStartTime(), 11.0f);
    EXPECT_TRUE(pkSecond->GetLoop()) << "and lasts until it is removed";
}

TEST_F(EffectOnCharTest, AnObjectsControllersRunAsAnEffectThatGoesWithItsCharacter) {
    Char* pkChar = MakeChar(62, 0.0f, 0.0f, true);
    ASSERT_NE(pkChar, nullptr);
    NiNodePtr spObject = AnimatedModel(0.5f);
    pkChar->GetRootNode()->AttachChild(spObject);
    const CharEffectId uiId = CharEffectAnswers::Instance().StartObjectEffect(spObject, pkChar);
    Effect* pkEffect = EffectManager::FindEffectById(uiId);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_EQ(spObject->GetParent(), pkChar->GetRootNode()) << "the object stays in its model";
    // The effect collects the controllers already attached to the object, here the single one from
    // AnimatedModel, and starts them at the published time of 10.
    EXPECT_EQ(pkEffect->GetControllerSet().GetControllers().size(), 1u);
    EXPECT_FLOAT_EQ(spObject->GetControllers()->GetStartTime(), 10.0f);
    // Ten seconds is far beyond the 0.5 second animation, so only looping can keep the effect
    // registered.
    EffectManager::Update(20.0f);
    EXPECT_EQ(EffectManager::FindEffectById(uiId), pkEffect) << "looping";
    CharManager::GetInstance().RemoveEverything();
    EXPECT_EQ(EffectManager::FindEffectById(uiId), nullptr);
}

TEST_F(ProjectileTest, TheCharactersLaunchAndFeedProjectilesByShotKey) {
    CharEffectAnswers& kAnswers = CharEffectAnswers::Instance();
    ASSERT_TRUE(kAnswers.LaunchProjectile("Arrow", nullptr, m_pkShooter, m_pkTarget, 10.0f, 800.0f,
                                          9, m_kDamage, true));
    EXPECT_TRUE(kAnswers.IsProjectileFlying(9, m_pkShooter));
    // A shot is identified by its id together with the shooter. The same id asked for the target
    // finds nothing, so two characters may use equal shot ids.
    EXPECT_FALSE(kAnswers.IsProjectileFlying(9, m_pkTarget));
    ArrowEff* pkArrow = EffectManager::FindProjectile(9, 50);
    ASSERT_NE(pkArrow, nullptr);
    EXPECT_EQ(pkArrow->GetHitPoint(), 1u) << "the default attachment: the target's position";
    EXPECT_FLOAT_EQ(pkArrow->GetSpeed(), 800.0f);

    // A later result takes a free record, else it is added.
    BattleDamage kResult;
    kResult.m_uiFlags = 40;
    kResult.m_usTarget = 51;
    // Marks the one waiting record as free. The first result below then overwrites it and the size
    // stays 1; the second finds no free record and is appended, which makes 2.
    pkArrow->GetPendingDamageList().front()->m_usFreeSlot = BattleDamage::kFreeSlot;
    ASSERT_TRUE(kAnswers.GiveProjectileDamage(9, 50, kResult));
    ASSERT_EQ(pkArrow->GetPendingDamageList().size(), 1u);
    EXPECT_EQ(pkArrow->GetPendingDamageList().front()->m_uiFlags, 40u);
    ASSERT_TRUE(kAnswers.GiveProjectileDamage(9, 50, kResult));
    EXPECT_EQ(pkArrow->GetPendingDamageList().size(), 2u);
    EXPECT_FALSE(kAnswers.GiveProjectileDamage(8, 50, kResult)) << "no such shot";

    BattleDamageList kSkillDamage;
    // Copies the entries into a list of their own, because a skill launch takes the damage out of
    // the list it is given. The earlier launch left m_kDamage intact, so there is one entry to
    // copy.
    BattleActionQueue::CopyBattleDamages(kSkillDamage, m_kDamage);
    EXPECT_FALSE(kAnswers.LaunchSkillProjectile("Nothing", nullptr, m_pkShooter, m_pkTarget, 800.0f,
                                                3, kSkillDamage));
    // The list is emptied only on success, so after a failure the caller still has the damage and
    // must deal with it.
    EXPECT_EQ(kSkillDamage.size(), 1u) << "a failed launch keeps the damage";
    ASSERT_TRUE(kAnswers.LaunchSkillProjectile("Arrow", nullptr, m_pkShooter, m_pkTarget, 800.0f, 3,
                                               kSkillDamage));
    EXPECT_TRUE(kSkillDamage.empty()) << "the projectile took it";
    ASSERT_NE(EffectManager::FindProjectile(3, 50), nullptr);
    EXPECT_EQ(EffectManager::FindProjectile(3, 50)->GetPendingDamageList().size(), 1u);
}

TEST_F(EffectOnCharTest, TheServicesHoldEffectsByHandlesCarryingTheirIds) {
    Effect* pkFirst =
        EffectManager::CreateEffectAt("Spark", 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0, false);
    ASSERT_NE(pkFirst, nullptr);
    // The handle is the effect's id in the form of a pointer, not its address. It must be turned
    // back with FromHandle and not dereferenced; this is also why it can be checked after the
    // effect has been removed.
    WorldEffect* pkHandle = WorldEffectAnswers::ToHandle(pkFirst);
    EXPECT_EQ(WorldEffectAnswers::FromHandle(pkHandle), pkFirst);
    EXPECT_EQ(WorldEffectAnswers::ToHandle(nullptr), nullptr);
    EXPECT_EQ(WorldEffectAnswers::FromHandle(nullptr), nullptr);
    EffectManager::RemoveEffect(pkFirst);
    EXPECT_EQ(WorldEffectAnswers::FromHandle(pkHandle), nullptr) << "stale";
}

} // namespace
