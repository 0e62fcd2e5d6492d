// The effect manager: its models (read once, named after the effect and kept; the switch and a
// missing file give none), its registry and the World's effect root, the frame step (finished
// effects last to first, chained ones, the updates), the camera effect, every creation call,
// the size ratio, the queries and switches, the server's state timing, and the effects of a
// character that goes. The window library's timers play clones of the models.

#include "client/world/effects/EffectManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectHookAnswers.h"
#include "client/world/effects/EffectUiHooks.h"
#include "client/world/effects/tests/EffectTestSupport.h"
#include "client/world/fx/EffectHolderHooks.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/object/NiTimeController.h"

namespace {

using efftest::KeyNode;
using efftest::Model;
using efftest::SpanNode;

// What the recording effects go through, in order.
std::vector<std::string>& Log() {
    // The log is a function-local static, so it is built on first use and shared by every test of
    // the program run. Nothing empties it by itself, which is why SetUp and TearDown both clear it
    // and why tests clear it again just before the step whose order they check.
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

// An effect that writes its start, its removal (and whether it was still under the World
// then) and its deletion into the log.
class RecordingEffect : public Effect {
public:
    // The recording effect is made without an owner, so nothing a character does can end it; tests
    // end it through the manager or by its own flags and duration.
    RecordingEffect(const char* pcName, NiNode* pkModel)
        : Effect(pkModel, false, nullptr), m_kName(pcName) {}
    // The line is written whichever way the effect goes. A "delete" without a "removed" before it
    // therefore shows that OnRemoved was skipped.
    ~RecordingEffect() override { Log().push_back("delete " + m_kName); }

    // The base Start still runs after the log line, so start time and controllers behave as in a
    // plain effect and the tests can check them too.
    void Start(float fTime) override {
        Log().push_back("start " + m_kName);
        Effect::Start(fTime);
    }
    // The time is cut to whole seconds to keep the text stable: an update at 3.0 logs "at 3". The
    // parent is read at this very moment, so the last word tells whether the model had left the
    // World before the call or not.
    void OnRemoved(float fTime) override {
        Log().push_back("removed " + m_kName + " at " + std::to_string(static_cast<int>(fTime)) +
                        (GetModel()->GetParent() ? " attached" : " detached"));
    }

    // An own copy of the name, since the destructor still has to write it when the caller's text
    // may be gone.
    std::string m_kName;
};

// The fixture of all tests here, also the base of the timing fixture further down. It swaps the
// holder hooks in for the length of one test and gives short ways to ask the three things the
// tests care about: registered, under the World, started. These are independent states, and
// several creation calls set only some of them.
class EffectManagerTest : public efftest::EffectTest {
protected:
    void SetUp() override {
        // The base fixture goes first: the tests rely on its folder for model files and find the
        // manager already initialised, since they call Init themselves only after a Clear or to
        // replace the palette.
        efftest::EffectTest::SetUp();
        // The characters' holders show, hide and remove their effects through the manager.
        m_pkHolderHooks = SetEffectHolderHooks(&EffectHolderAnswers::Instance());
        // A test that stopped early may have left lines behind, and the log outlives the fixture
        // object.
        Log().clear();
    }
    void TearDown() override {
        // The manager is cleared while the holder hooks are still in place, because effects that
        // go with it leave their holders through them. The log is cleared only after this, as
        // recording effects deleted here still write into it.
        EffectManager::Clear();
        // Undoes the hooks that the window timer test installs. It is done after every test, so
        // that one can fail halfway without leaving its hooks to the next.
        SetEffectHooks(nullptr);
        SetEffectHolderHooks(m_pkHolderHooks);
        Log().clear();
        efftest::EffectTest::TearDown();
    }

    using efftest::EffectTest::WriteModel;

    // Writes "ResEffect/<name>.nif" holding one node with a child.
    void WriteModel(const char* pcName) {
        // The root is given a name other than the effect's, so that a model found under the
        // effect's name proves that loading renamed it. The child is there to be counted in a
        // copy.
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Scene Root");
        spRoot->AttachChild(new NiNode);
        // This is the two-argument overload of the base fixture; without the using declaration
        // above, the one-argument overload would hide it. A failed ASSERT returns from this helper
        // only, so the calling test records the failure but runs on.
        ASSERT_TRUE(WriteModel(pcName, spRoot));
    }

    static NiNode* EffectRoot() { return World::GetInstance().GetEffectRoot(); }
    // Only a direct child of the effect root counts. A detached model has a null parent and gives
    // false.
    static bool UnderWorld(Effect* pkEffect) {
        return pkEffect->GetModel()->GetParent() == EffectRoot();
    }
    // Only the first controller is looked at, and an effect without controllers counts as not
    // started even after Start. A test that expects true therefore needs a model with at least one
    // SpanNode.
    static bool Started(Effect* pkEffect) {
        const std::vector<NiTimeController*>& kControllers =
            pkEffect->GetControllerSet().GetControllers();
        return !kControllers.empty() && kControllers[0]->GetActive();
    }
    // Registration appends, so the last entry is the effect just made. This is the way to reach
    // effects of calls such as AddEffectAt, which return only a bool.
    static Effect* Last() {
        return EffectManager::GetEffects().empty() ? nullptr : EffectManager::GetEffects().back();
    }

    // A registered recording effect; bRunning gives it controllers over 0 to 100 s.
    static RecordingEffect* Recording(const char* pcName, bool bRunning) {
        // No smart pointer is kept here, so the registration is what holds the effect. Once the
        // manager removes or deletes it, the returned pointer is stale and may be compared but not
        // followed.
        RecordingEffect* pkEffect =
            new RecordingEffect(pcName, bRunning ? Model({SpanNode(0.0f, 100.0f)}) : Model({}));
        EffectManager::Register(pkEffect);
        return pkEffect;
    }

    // A character with a body of the given slot nodes ("Chest", "HairLink") under its root.
    static void Dress(Char& kChar, const std::vector<const char*>& kSlots) {
        // An empty slot list gives a body without any named node, which is how the tests get a
        // character whose slot lookups find nothing.
        NiNodePtr spBody = new NiNode;
        for (const char* pcSlot : kSlots) {
            // The raw pointer is enough: the parent takes a reference on attaching and keeps the
            // slot node alive with the body.
            NiNode* pkSlot = new NiNode;
            pkSlot->SetName(pcSlot);
            pkSlot->SetTranslate(NiPoint3(0.0f, 0.0f, 40.0f));
            spBody->AttachChild(pkSlot);
        }
        // The slots have to be in the body before BindModel, as the tests read them back through
        // GetSlotNode. The closing Update carries the slots' offset of 40 into their world
        // transforms, which otherwise would still be those of new nodes.
        kChar.GetRootNode()->AttachChild(spBody);
        kChar.m_kLook.m_ucClass = 1;
        kChar.m_kLook.BindModel(spBody);
        kChar.GetRootNode()->Update(0.0f);
    }

private:
    // The hooks found at SetUp, given back in TearDown so that other fixtures in the same program
    // see what they had.
    EffectHolderHooks* m_pkHolderHooks = nullptr;
};

// The steps build on each other. The first load fails before the file exists, and the same name
// must load once it is written, which would not work if the failure were remembered.
TEST_F(EffectManagerTest, AModelIsReadOnceNamedAfterItsEffectAndKept) {
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "no file yet";
    WriteModel("WeaponTitle");
    NiNode* pkModel = EffectManager::LoadEffectModel("WeaponTitle");
    ASSERT_NE(pkModel, nullptr) << "a failed load caches nothing";
    EXPECT_STREQ(pkModel->GetName(), "WeaponTitle");
    // With the file gone, a second successful load can only come from the cache, and the equal
    // pointer shows it is the same node and not a copy.
    std::filesystem::remove(m_kFolder.PathOf("ResEffect/WeaponTitle.nif"));
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), pkModel) << "from the cache";
    EXPECT_EQ(EffectManager::LoadEffectModel(nullptr), nullptr);

    // The switch is asked before the cache: a model that is already loaded is withheld as well. It
    // is turned on again before Clear, so that the null result at the end cannot be put down to
    // the switch.
    EffectManager::SetEffectsEnabled(false);
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "the switch is off";
    EffectManager::SetEffectsEnabled(true);

    EffectManager::Clear();
    EXPECT_FALSE(EffectManager::IsInitialized());
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "the cache is empty";
}

TEST_F(EffectManagerTest, TheManagersPaletteLivesFromInitToClear) {
    NiTexturePalette* pkFirst = EffectManager::GetTexturePalette();
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_FALSE(pkFirst->GetSearchGlobalList()) << "effects share their own textures only";
    // The reference keeps the first palette alive across Init. Without it the new palette could be
    // allocated at the freed address, and the comparison of the two pointers would prove nothing.
    NiRefPtr<NiTexturePalette> spKept = pkFirst;
    ASSERT_TRUE(EffectManager::Init());
    EXPECT_NE(EffectManager::GetTexturePalette(), pkFirst) << "a new palette replaces the old";
    EXPECT_TRUE(EffectManager::IsInitialized());
    EffectManager::Clear();
    EXPECT_EQ(EffectManager::GetTexturePalette(), nullptr);
}

TEST_F(EffectManagerTest, TheWindowTimersPlayAClone) {
    // From here GetEffectHooks answers through the manager; a missing model gives a null timer
    // instead of an empty one.
    SetEffectHooks(&EffectUiHooks::Instance());
    EXPECT_EQ(GetEffectHooks().CreateEffectTimer("WeaponTitle"), nullptr);
    WriteModel("WeaponTitle");
    std::unique_ptr<KtNodeAniTimer> spTimer = GetEffectHooks().CreateEffectTimer("WeaponTitle");
    ASSERT_NE(spTimer, nullptr);
    NiNodePtr spSlot = new NiNode;
    PublishFrameTime(1.0f);
    spTimer->Start(spSlot);
    // The slot starts out empty, so the one child is what Start put there.
    ASSERT_EQ(spSlot->GetEffectiveChildCount(), 1u);
    NiAVObject* pkShown = spSlot->GetAt(0);
    // A node has one parent at a time, so showing the cached model itself would take it away from
    // any other place that shows it. The clone has to be deep, which the child count below checks.
    EXPECT_NE(pkShown, EffectManager::LoadEffectModel("WeaponTitle")) << "a clone";
    ASSERT_NE(NiDynamicCast<NiNode>(pkShown), nullptr);
    EXPECT_EQ(NiDynamicCast<NiNode>(pkShown)->GetEffectiveChildCount(), 1u) << "the model's child";
    // The written model has no controllers to play, and by this update, half a second after the
    // start, the timer has emptied the slot again.
    spTimer->Update(1.5f);
    EXPECT_EQ(spSlot->GetEffectiveChildCount(), 0u);
}

TEST_F(EffectManagerTest, RegisteringAttachingAndEndingEffects) {
    RecordingEffect* pkEffect = Recording("main", true);
    EXPECT_TRUE(EffectManager::IsRegistered(pkEffect));
    // The second registration must not add a second entry, or the frame step would handle the same
    // effect twice.
    EffectManager::Register(pkEffect);
    EXPECT_EQ(EffectManager::GetCount(), 1u) << "registered once";
    EXPECT_FALSE(UnderWorld(pkEffect)) << "registering neither attaches";
    EXPECT_FALSE(Started(pkEffect)) << "nor starts";

    // The sub-effects go under the World first, depth first, then the root.
    EffectPtr spSub = new Effect(Model({}), false, nullptr);
    EffectPtr spSubSub = new Effect(Model({}), false, nullptr);
    EffectPtr spSecond = new Effect(Model({}), false, nullptr);
    spSub->AddSubEffect(spSubSub);
    pkEffect->AddSubEffect(spSub);
    pkEffect->AddSubEffect(spSecond);
    EffectManager::AttachToWorld(pkEffect);
    EffectManager::AttachToWorld(nullptr);
    // The children of the effect root are walked by index, which gives the order in which they
    // were attached. Empty slots and nodes of other effects match none of the four models and are
    // passed over.
    std::vector<Effect*> kOrder;
    for (std::uint32_t ui = 0; ui < EffectRoot()->GetChildCount(); ui++) {
        for (Effect* pkCandidate :
             {static_cast<Effect*>(spSubSub), static_cast<Effect*>(spSub),
              static_cast<Effect*>(spSecond), static_cast<Effect*>(pkEffect)}) {
            if (EffectRoot()->GetAt(ui) == pkCandidate->GetModel()) {
                kOrder.push_back(pkCandidate);
            }
        }
    }
    // Traced: main has the sub-effects spSub and spSecond, and spSub has spSubSub. Going down
    // before attaching gives spSubSub, spSub, then spSecond, and main last.
    EXPECT_EQ(kOrder, (std::vector<Effect*>{spSubSub, spSub, spSecond, pkEffect}));

    // Detaching is for registered effects only.
    EffectPtr spLoose = new Effect(Model({}), false, nullptr);
    // Attaching works for an effect that was not registered, while detaching, removing and
    // deleting leave it untouched. The test therefore has to take it out through the World itself.
    EffectManager::AttachToWorld(spLoose);
    EffectManager::DetachFromWorld(spLoose);
    EXPECT_TRUE(UnderWorld(spLoose));
    EffectManager::RemoveEffect(spLoose);
    EffectManager::DeleteEffect(spLoose);
    EXPECT_TRUE(UnderWorld(spLoose)) << "an effect not registered is left alone";
    World::GetInstance().DetachEffectNode(spLoose->GetModel());
    // Detaching reaches the whole tree as attaching did; each of the four models must be without a
    // parent, not just the root's.
    EffectManager::DetachFromWorld(pkEffect);
    for (Effect* pkPart : {static_cast<Effect*>(spSubSub), static_cast<Effect*>(spSub),
                           static_cast<Effect*>(spSecond), static_cast<Effect*>(pkEffect)}) {
        EXPECT_EQ(pkPart->GetModel()->GetParent(), nullptr);
    }

    // StartEffect attaches and starts at the current time.
    PublishFrameTime(7.0f);
    EffectManager::StartEffect(pkEffect);
    EffectManager::StartEffect(nullptr);
    EXPECT_TRUE(UnderWorld(pkEffect));
    EXPECT_EQ(pkEffect->GetStartTime(), 7.0f);
    // A single line, since the null call does nothing and the sub-effects are plain effects that
    // do not log.
    EXPECT_EQ(Log(), (std::vector<std::string>{"start main"}));

    // DeleteEffect deletes without OnRemoved and leaves the root where it is; RemoveEffect
    // detaches first.
    NiNodePtr spRoot = pkEffect->GetModel();
    Log().clear();
    EffectManager::DeleteEffect(pkEffect);
    EXPECT_EQ(Log(), (std::vector<std::string>{"delete main"}));
    EXPECT_EQ(EffectManager::GetCount(), 0u);
    EXPECT_EQ(spRoot->GetParent(), EffectRoot());
    // DeleteEffect left the model under the World, so the test detaches it; the rest of the test
    // then starts from a clean effect root.
    World::GetInstance().DetachEffectNode(spRoot);

    RecordingEffect* pkOther = Recording("other", true);
    EffectManager::StartEffect(pkOther);
    spRoot = pkOther->GetModel();
    Log().clear();
    EffectManager::RemoveEffect(pkOther);
    // Neither of the two calls goes through OnRemoved: the log holds the deletion alone. Of the
    // ways tried in these tests, it is the frame step that calls OnRemoved.
    EXPECT_EQ(Log(), (std::vector<std::string>{"delete other"}));
    EXPECT_EQ(spRoot->GetParent(), nullptr);
    // The effect is gone by now; only its address is looked up in the registry.
    EXPECT_FALSE(EffectManager::IsRegistered(pkOther));
}

TEST_F(EffectManagerTest, TheFrameStepEndsFinishedEffectsLastToFirstThenStartsTheirChains) {
    // The registration order matters to what follows: first, running, third, fourth, then the two
    // successors, which are registered but not yet started.
    RecordingEffect* pkFirst = Recording("first", true);
    RecordingEffect* pkRunning = Recording("running", true);
    RecordingEffect* pkThird = Recording("third", true);
    RecordingEffect* pkFourth = Recording("fourth", true);
    RecordingEffect* pkNextOfFirst = Recording("next of first", true);
    RecordingEffect* pkNextOfThird = Recording("next of third", true);
    // Nobody registers this one, so the test's smart pointer is what keeps it alive.
    EffectPtr spUnregistered = new RecordingEffect("unregistered", Model({SpanNode(0.0f, 9.0f)}));
    for (Effect* pkEffect : {pkFirst, pkRunning, pkThird, pkFourth}) {
        EffectManager::StartEffect(pkEffect);
    }
    pkFirst->SetNextEffect(pkNextOfFirst);
    pkThird->SetNextEffect(pkNextOfThird);
    pkFourth->SetNextEffect(spUnregistered);
    for (Effect* pkEffect : {pkFirst, pkThird, pkFourth}) {
        pkEffect->SetFinished(true);
    }
    Log().clear();
    // The published time and the update's argument differ on purpose, to tell the two clocks
    // apart: removals are given the argument 3, while chained effects start at the published 2.5.
    PublishFrameTime(2.5f);
    EffectManager::Update(3.0f);
    // Traced: walking from the back meets fourth, then third, passes running, and meets first.
    // Each is detached before OnRemoved and deleted right after it. The successors start only when
    // all removals are done, and in the opposite order, first's before third's. The unregistered
    // successor of fourth does not show up.
    EXPECT_EQ(Log(), (std::vector<std::string>{"removed fourth at 3 detached", "delete fourth",
                                               "removed third at 3 detached", "delete third",
                                               "removed first at 3 detached", "delete first",
                                               "start next of first", "start next of third"}));
    // The survivors keep their registration order, with the finished ones closed up.
    EXPECT_EQ(EffectManager::GetEffects(),
              (std::vector<Effect*>{pkRunning, pkNextOfFirst, pkNextOfThird}));
    for (Effect* pkEffect : {pkNextOfFirst, pkNextOfThird}) {
        EXPECT_TRUE(UnderWorld(pkEffect));
        EXPECT_EQ(pkEffect->GetStartTime(), 2.5f) << "started at the current time";
    }
    // The updates come after the chained starts, so an effect started in this very step already
    // gets its first update at 3.
    for (Effect* pkEffect : EffectManager::GetEffects()) {
        EXPECT_EQ(pkEffect->GetLastUpdateTime(), 3.0f) << "every effect is updated, the new too";
    }
    EXPECT_FALSE(Started(spUnregistered)) << "a chained effect nobody registered is not started";
    EXPECT_FALSE(UnderWorld(spUnregistered));

    // An effect whose chained successor went first no longer points at it.
    pkRunning->SetNextEffect(pkNextOfThird);
    EffectManager::RemoveEffect(pkNextOfThird);
    EXPECT_EQ(pkRunning->GetNextEffect(), nullptr);
}

TEST_F(EffectManagerTest, ASecondCameraEffectEndsTheFirstAtTheNextUpdate) {
    RecordingEffect* pkFirst = Recording("first", true);
    RecordingEffect* pkSecond = Recording("second", true);
    EffectManager::StartEffect(pkFirst);
    EffectManager::StartEffect(pkSecond);
    // The loop flag is set so that there is something to clear: a looping effect has no natural
    // end, and being replaced must take the loop away.
    pkFirst->SetLoop(true);
    EffectManager::SetCameraEffect(pkFirst);
    EXPECT_EQ(EffectManager::GetCameraEffect(), pkFirst);
    EXPECT_FALSE(pkFirst->GetFinished());

    // Replacing only marks the old camera effect: finished set, duration -1, loop off. It stays
    // registered and valid until the frame step, so code that holds it during the current frame is
    // not left with a deleted effect.
    EffectManager::SetCameraEffect(pkSecond);
    EXPECT_EQ(EffectManager::GetCameraEffect(), pkSecond);
    EXPECT_TRUE(pkFirst->GetFinished());
    EXPECT_EQ(pkFirst->GetDuration(), -1.0f);
    EXPECT_FALSE(pkFirst->GetLoop());
    EXPECT_TRUE(EffectManager::IsRegistered(pkFirst)) << "until the next update";

    Log().clear();
    EffectManager::Update(1.0f);
    // The controllers span 0 to 100 s and the update is at 1, so it is the finished mark and not
    // the animation that ends the effect.
    EXPECT_EQ(Log(), (std::vector<std::string>{"removed first at 1 detached", "delete first"}))
        << "although its animation still runs";
    EXPECT_EQ(EffectManager::GetCameraEffect(), pkSecond);

    // The camera effect that ends by itself leaves the camera free.
    pkSecond->SetDuration(5.0f);
    EffectManager::Update(6.0f);
    EXPECT_FALSE(EffectManager::IsRegistered(pkSecond));
    EXPECT_EQ(EffectManager::GetCameraEffect(), nullptr);
    // Clearing an already free camera is allowed and changes nothing.
    EffectManager::SetCameraEffect(nullptr);
    EXPECT_EQ(EffectManager::GetCameraEffect(), nullptr);
}

TEST_F(EffectManagerTest, EffectsAtPositionsAreMadeFromAClonePlacedAndScaled) {
    ASSERT_TRUE(WriteModel("Spark", Model({SpanNode(0.0f, 2.0f)})));
    // The published time is 1 and the call passes 4 as start time, so the check of the start time
    // below shows that the argument wins over the clock.
    PublishFrameTime(1.0f);
    // After the name come the position, the direction, the start time and the scale. The scale is
    // negative on purpose: -2.5 must arrive as 2.5, its absolute value.
    ASSERT_TRUE(
        EffectManager::AddEffectAt("Spark", 1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 4.0f, -2.5f));
    Effect* pkEffect = Last();
    ASSERT_NE(pkEffect, nullptr);
    // The type record must be that of the plain Effect, not of a derived type such as AttachEff.
    EXPECT_EQ(pkEffect->GetTypeRecord(), Effect::GetStaticTypeRecord());
    EXPECT_EQ(pkEffect->GetPosition(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkEffect->GetDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pkEffect->GetPlacementNode()->GetScale(), 2.5f) << "the scale's size";
    ASSERT_EQ(pkEffect->GetPlacementNode()->GetChildCount(), 1u);
    // The placement node scales and moves what hangs under it, so hanging the cached model there
    // instead of a clone would tie every later effect of that name to this one.
    EXPECT_NE(pkEffect->GetPlacementNode()->GetAt(0), EffectManager::LoadEffectModel("Spark"))
        << "a clone";
    EXPECT_TRUE(UnderWorld(pkEffect));
    EXPECT_TRUE(Started(pkEffect));
    EXPECT_EQ(pkEffect->GetStartTime(), 4.0f);
    // A missing model fails before anything is registered, so the count stays at the one effect
    // made above.
    EXPECT_FALSE(EffectManager::AddEffectAt("Missing", 0, 0, 0, 0, 1, 0, 0, 1));
    EXPECT_EQ(EffectManager::GetCount(), 1u);

    // CreateEffectAt registers only, and faces the direction only when asked.
    for (bool bFacing : {false, true}) {
        SCOPED_TRACE(bFacing ? "facing" : "not facing");
        Effect* pkMade =
            EffectManager::CreateEffectAt("Spark", 5.0f, 6.0f, 7.0f, 1.0f, 0.0f, 0.0f, 99, bFacing);
        ASSERT_NE(pkMade, nullptr);
        EXPECT_TRUE(EffectManager::IsRegistered(pkMade));
        EXPECT_EQ(pkMade->GetPosition(), NiPoint3(5.0f, 6.0f, 7.0f));
        EXPECT_EQ(pkMade->GetDirection(),
                  bFacing ? NiPoint3(1.0f, 0.0f, 0.0f) : NiPoint3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(pkMade->GetPlacementNode()->GetRotate() == NiMatrix3::IDENTITY, !bFacing);
        EXPECT_FALSE(UnderWorld(pkMade));
        EXPECT_FALSE(Started(pkMade));
    }
    EXPECT_EQ(EffectManager::CreateEffectAt("Missing", 0, 0, 0, 0, 1, 0, 0, true), nullptr);

    // CreateAttachedEffect carries the owner's handle and registers only.
    AttachEff* pkAttached = EffectManager::CreateAttachedEffect("Spark", 33, 0.0f, 1.0f, 0.0f, 0);
    ASSERT_NE(pkAttached, nullptr);
    // The effect carries only the number 33 here; no character of that handle exists in the test,
    // and none is needed to make it.
    EXPECT_EQ(pkAttached->GetOwnerHandle(), 33);
    EXPECT_EQ(pkAttached->GetDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(EffectManager::IsRegistered(pkAttached));
    EXPECT_FALSE(UnderWorld(pkAttached));
    EXPECT_FALSE(Started(pkAttached));
    EXPECT_EQ(EffectManager::CreateAttachedEffect("Missing", 33, 0, 1, 0, 0), nullptr);
}

TEST_F(EffectManagerTest, AClonedModelKeepsTheNamesItsKeysAndNodesAreFoundBy) {
    // The scope collects the messages meant for the game frame work, so they can be compared as
    // text.
    efftest::GameFrameWorkScope kFrameWork;
    // The key sits at time 0 of the animation, and the effect below starts at 2, so the key falls
    // due at the update at 2.0 exactly.
    ASSERT_TRUE(WriteModel("Signal", Model({KeyNode("FuncNode", {{{0.0f, "QldMoveUp"}}})})));
    ASSERT_TRUE(EffectManager::AddEffectAt("Signal", 0, 0, 0, 0, 1, 0, 2.0f, 1.0f));
    Effect* pkEffect = Last();
    ASSERT_NE(pkEffect, nullptr);
    // Keys are looked up through node names, so a clone that dropped the names would still play
    // but deliver no key.
    EXPECT_NE(pkEffect->GetModel()->FindObjectByName("FuncNode"), nullptr);
    EXPECT_EQ(pkEffect->GetFrameWorkKeys().size(), 1u);
    EffectManager::Update(2.0f);
    EXPECT_EQ(kFrameWork.Delivered(), (std::vector<std::string>{"Message GameFrameWork 253/0/0"}));
}

TEST_F(EffectManagerTest, WithTheSwitchOffNoNamedEffectIsMade) {
    ASSERT_TRUE(WriteModel("Spark", Model({})));
    Char kChar;
    NiNodePtr spNode = new NiNode;
    EffectManager::SetEffectsEnabled(false);
    // The out pointer starts at a real object, so that finding null in it afterwards proves the
    // failed call wrote it. The object itself is not registered and serves only as an address.
    AttachEff kSentinel(nullptr, false, nullptr);
    AttachEff* pkOut = &kSentinel;
    EXPECT_FALSE(EffectManager::AddEffectAt("Spark", 0, 0, 0, 0, 1, 0, 0, 1));
    EXPECT_EQ(EffectManager::CreateEffectAt("Spark", 0, 0, 0, 0, 1, 0, 0, true), nullptr);
    EXPECT_EQ(EffectManager::CreateAttachedEffect("Spark", 1, 0, 1, 0, 0), nullptr);
    EXPECT_FALSE(
        EffectManager::AddEffectOnChar(&pkOut, "Spark", &kChar, 0, 0, false, false, false, true));
    EXPECT_EQ(pkOut, nullptr);
    EXPECT_EQ(EffectManager::AddEffectOnCharNode("Spark", &kChar, 0, 0, true), nullptr);
    EXPECT_FALSE(EffectManager::AddEffectOnNode(&pkOut, "Spark", spNode, 0, false));
    // A ratio of 1 is the neutral answer: a caller that multiplies by it changes nothing.
    EXPECT_EQ(EffectManager::GetSizeRatioByName("Spark", spNode), 1.0f);
    EXPECT_EQ(EffectManager::GetCount(), 0u);
    EXPECT_EQ(kChar.GetCount(), 0u);
}

TEST_F(EffectManagerTest, EffectsOnACharacterTakeTheNodeOfTheirKindOrTheRoot) {
    ASSERT_TRUE(WriteModel("Spark", Model({SpanNode(0.0f, 2.0f)})));
    // One character has both slot nodes and the other has none, so the same kind can be tried with
    // and without its node.
    Char kDressed;
    kDressed.SetHandle(21);
    Dress(kDressed, {"Chest", "HairLink"});
    Char kBare;
    kBare.SetHandle(22);
    Dress(kBare, {});
    NiNode* pkChest = kDressed.m_kLook.GetSlotNode(SLOT_CHEST);
    NiNode* pkHair = kDressed.m_kLook.GetSlotNode(SLOT_HAIR_LINK);
    ASSERT_NE(pkChest, nullptr);
    ASSERT_NE(pkHair, nullptr);
    // The two wanted columns belong to two calls: AddEffectOnChar falls back to the root when the
    // slot node is missing, AddEffectOnCharNode does not and leaves the target null.
    struct Case {
        std::uint32_t uiKind;
        Char* pkChar;
        NiNode* pkWanted;
        NiNode* pkWantedWithoutFallBack;
    };
    // Kind 2 takes the chest and kind 3 the hair link; 0, 1 and the unknown 9 take the root. On
    // the bare character kind 2 therefore gives the root in the first column and null in the
    // second, while kind 1 gives the root in both.
    const Case akCases[] = {
        {0, &kDressed, kDressed.GetRootNode(), kDressed.GetRootNode()},
        {1, &kDressed, kDressed.GetRootNode(), kDressed.GetRootNode()},
        {2, &kDressed, pkChest, pkChest},
        {3, &kDressed, pkHair, pkHair},
        {9, &kDressed, kDressed.GetRootNode(), kDressed.GetRootNode()},
        {2, &kBare, kBare.GetRootNode(), nullptr},
        {3, &kBare, kBare.GetRootNode(), nullptr},
        {1, &kBare, kBare.GetRootNode(), kBare.GetRootNode()},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("kind " + std::to_string(kCase.uiKind) + " on " +
                     std::to_string(kCase.pkChar->GetHandle()));
        AttachEff* pkEffect = nullptr;
        ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkEffect, "Spark", kCase.pkChar, kCase.uiKind,
                                                   2.0f, false, false, false, true));
        ASSERT_NE(pkEffect, nullptr);
        // Target and holder are separate: the target is the node the effect follows, the holder is
        // the character that lists it and takes it along when it goes.
        EXPECT_EQ(pkEffect->GetTarget(), kCase.pkWanted);
        EXPECT_EQ(pkEffect->GetHolder(), static_cast<EffectHolder*>(kCase.pkChar));
        EXPECT_TRUE(kCase.pkChar->Contains(pkEffect));
        EXPECT_EQ(pkEffect->GetOwnerHandle(), kCase.pkChar->GetHandle());
        EXPECT_EQ(pkEffect->GetOwner(), kCase.pkChar);
        EXPECT_TRUE(EffectManager::IsRegistered(pkEffect));
        EXPECT_TRUE(UnderWorld(pkEffect));
        EXPECT_EQ(pkEffect->GetStartTime(), 2.0f);

        // AddEffectOnCharNode: no fall-back, no owner handle, attached only when started.
        for (bool bStart : {false, true}) {
            AttachEff* pkOnNode = EffectManager::AddEffectOnCharNode("Spark", kCase.pkChar,
                                                                     kCase.uiKind, 3.0f, bStart);
            ASSERT_NE(pkOnNode, nullptr);
            EXPECT_EQ(pkOnNode->GetTarget(), kCase.pkWantedWithoutFallBack);
            EXPECT_EQ(pkOnNode->GetHolder(), static_cast<EffectHolder*>(kCase.pkChar));
            // 0xFFFF is the handle of an effect that was given no owner handle. The holder is set
            // all the same.
            EXPECT_EQ(pkOnNode->GetOwnerHandle(), 0xFFFF);
            EXPECT_TRUE(EffectManager::IsRegistered(pkOnNode));
            EXPECT_EQ(UnderWorld(pkOnNode), bStart);
            EXPECT_EQ(Started(pkOnNode), bStart);
            if (bStart) {
                EXPECT_EQ(pkOnNode->GetStartTime(), 3.0f);
            }
        }
    }
    EXPECT_EQ(EffectManager::AddEffectOnCharNode("Spark", nullptr, 0, 0, true), nullptr);
    EXPECT_EQ(EffectManager::AddEffectOnCharNode("Missing", &kBare, 0, 0, true), nullptr);
    AttachEff* pkOut = nullptr;
    EXPECT_FALSE(EffectManager::AddEffectOnChar(&pkOut, "Spark", nullptr, 0, 0, 0, 0, 0, 1));
    // The character is valid here and the model is not, so the failure comes from the model alone.
    EXPECT_FALSE(EffectManager::AddEffectOnChar(&pkOut, "Missing", &kBare, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(pkOut, nullptr);
    // Clearing while both characters are still alive lets the test read their counts; an effect
    // that stayed in its holder's list would leave a stale pointer there.
    EffectManager::Clear();
    EXPECT_EQ(kDressed.GetCount(), 0u) << "each effect left its holder";
}

TEST_F(EffectManagerTest, AnEffectOnACharacterTakesItsLoopAuraPinAndStartFlags) {
    // The second name pins an effect by itself. The longer and the shorter one show that the whole
    // name has to match, neither a beginning nor a part of it.
    const char* const kNames[] = {"Spark", "Sta_TimeAttackLast", "Sta_TimeAttackLastX",
                                  "Sta_TimeAttack"};
    for (const char* pcName : kNames) {
        ASSERT_TRUE(WriteModel(pcName, Model({SpanNode(0.0f, 2.0f)})));
    }
    Char kChar;
    kChar.SetHandle(30);
    Dress(kChar, {"Chest"});
    struct Case {
        const char* pcName;
        bool bLoop;
        bool bAura;
        bool bPin;
        bool bStart;
        bool bPinned;
    };
    // The last column is the result, the four before it are the arguments. Pinning comes from the
    // argument or from the name: "Spark" is pinned only with the argument, "Sta_TimeAttackLast"
    // without it.
    const Case akCases[] = {
        {"Spark", false, false, false, false, false},
        {"Spark", true, false, false, true, false},
        {"Spark", false, true, false, true, false},
        {"Spark", false, false, true, true, true},
        {"Sta_TimeAttackLast", false, false, false, true, true},
        {"Sta_TimeAttackLastX", false, false, false, true, false},
        {"Sta_TimeAttack", false, false, false, true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcName) + (kCase.bLoop ? " loop" : "") +
                     (kCase.bAura ? " aura" : "") + (kCase.bPin ? " pin" : "") +
                     (kCase.bStart ? " start" : ""));
        AttachEff* pkEffect = nullptr;
        ASSERT_TRUE(EffectManager::AddEffectOnChar(&pkEffect, kCase.pcName, &kChar, 2, 1.0f,
                                                   kCase.bLoop, kCase.bAura, kCase.bPin,
                                                   kCase.bStart));
        ASSERT_NE(pkEffect, nullptr);
        EXPECT_EQ(pkEffect->GetLoop(), kCase.bLoop);
        EXPECT_EQ(pkEffect->IsAura(), kCase.bAura);
        EXPECT_EQ(pkEffect->GetAuraRule(), kCase.bAura);
        EXPECT_EQ(pkEffect->IsPinned(), kCase.bPinned);
        // Unlike AddEffectOnCharNode, this call puts the effect under the World even when it is
        // not to be started.
        EXPECT_TRUE(UnderWorld(pkEffect));
        EXPECT_EQ(Started(pkEffect), kCase.bStart);
    }
    // The out pointer may be null.
    EXPECT_TRUE(EffectManager::AddEffectOnChar(nullptr, "Spark", &kChar, 0, 0, 0, 0, 0, 0));
}

TEST_F(EffectManagerTest, ModelsOnNodesFollowTheNodeWithoutAHolder) {
    ASSERT_TRUE(WriteModel("Spark", Model({SpanNode(0.0f, 2.0f)})));
    NiNodePtr spNode = new NiNode;
    // This model is handed over itself and used again in the second pass of the loop, whereas the
    // named one is cloned for each effect.
    NiNodePtr spModel = Model({SpanNode(0.0f, 3.0f)});
    for (bool bLoop : {false, true}) {
        AttachEff* pkEffect = nullptr;
        ASSERT_TRUE(EffectManager::AddModelOnNode(&pkEffect, spModel, spNode, 4.0f, bLoop));
        ASSERT_NE(pkEffect, nullptr);
        ASSERT_EQ(pkEffect->GetPlacementNode()->GetChildCount(), 1u);
        EXPECT_EQ(pkEffect->GetPlacementNode()->GetAt(0), spModel) << "the model given";
        EXPECT_EQ(pkEffect->GetTarget(), spNode);
        EXPECT_EQ(pkEffect->GetHolder(), nullptr);
        EXPECT_EQ(pkEffect->GetLoop(), bLoop);
        EXPECT_TRUE(UnderWorld(pkEffect));
        EXPECT_EQ(pkEffect->GetStartTime(), 4.0f);
        // The effect has to go before the next pass hands the same model to a new one, as a node
        // can hang under one parent only.
        EffectManager::RemoveEffect(pkEffect);

        ASSERT_TRUE(EffectManager::AddEffectOnNode(&pkEffect, "Spark", spNode, 5.0f, bLoop));
        ASSERT_NE(pkEffect, nullptr);
        ASSERT_EQ(pkEffect->GetPlacementNode()->GetChildCount(), 1u);
        EXPECT_NE(pkEffect->GetPlacementNode()->GetAt(0), EffectManager::LoadEffectModel("Spark"))
            << "a clone of the named model";
        EXPECT_EQ(pkEffect->GetTarget(), spNode);
        EXPECT_EQ(pkEffect->GetHolder(), nullptr);
        EXPECT_EQ(pkEffect->GetLoop(), bLoop);
        EXPECT_TRUE(UnderWorld(pkEffect));
        EXPECT_EQ(pkEffect->GetStartTime(), 5.0f);
        EXPECT_TRUE(Started(pkEffect));
    }
    // Each failing call is given a non-null out pointer, set anew before the second one, so that
    // each has to write the null itself.
    AttachEff kSentinel(nullptr, false, nullptr);
    AttachEff* pkOut = &kSentinel;
    EXPECT_FALSE(EffectManager::AddModelOnNode(&pkOut, nullptr, spNode, 0, false));
    EXPECT_EQ(pkOut, nullptr);
    pkOut = &kSentinel;
    EXPECT_FALSE(EffectManager::AddEffectOnNode(&pkOut, "Missing", spNode, 0, false));
    EXPECT_EQ(pkOut, nullptr);
}

TEST_F(EffectManagerTest, NamedCharacterEffectsFireTheirFrameWorkKeysWithoutTheWorld) {
    efftest::GameFrameWorkScope kFrameWork;
    // The main character is made by the manager of characters, which lets RemoveNamedCharEffect
    // find it by its handle later. The plain local characters of this test cannot be found that
    // way.
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    MainChar* pkMain = g_PKMAINCHAR;
    pkMain->SetHandle(21);
    pkMain->SetName("Rook");
    Dress(*pkMain, {"HairLink"});
    // The key lies 0.5 s into the animation. With the start at 10 it falls due at 10.5.
    NiNodePtr spFunc = KeyNode("FuncNode", {{{0.5f, "QldMoveUp"}}});
    Char kUnnamed;
    // The character, the node to clone and the character's name are all required. The name is part
    // of the effect's own name, so an unnamed character could not be told apart on removal.
    EXPECT_EQ(EffectManager::AddNamedCharEffect(nullptr, "QldEff", 0, spFunc, 30.0f), nullptr);
    EXPECT_EQ(EffectManager::AddNamedCharEffect(pkMain, "QldEff", 0, nullptr, 30.0f), nullptr);
    EXPECT_EQ(EffectManager::AddNamedCharEffect(&kUnnamed, "QldEff", 0, spFunc, 30.0f), nullptr);
    EXPECT_EQ(EffectManager::GetCount(), 0u);

    PublishFrameTime(10.0f);
    AttachEff* pkEffect = EffectManager::AddNamedCharEffect(pkMain, "QldEff", 0, spFunc, 30.0f);
    ASSERT_NE(pkEffect, nullptr);
    // The model is named prefix plus character name, "QldEff" and "Rook", and this joined name is
    // what the removal searches for.
    EXPECT_STREQ(pkEffect->GetModel()->GetName(), "QldEffRook");
    EXPECT_NE(pkEffect->GetPlacementNode()->GetAt(0), spFunc) << "a clone";
    EXPECT_EQ(pkEffect->GetTarget(), pkMain->m_kLook.GetSlotNode(SLOT_HAIR_LINK));
    EXPECT_EQ(pkEffect->GetHolder(), static_cast<EffectHolder*>(pkMain));
    EXPECT_EQ(pkEffect->GetOwnerHandle(), 21);
    EXPECT_EQ(pkEffect->GetDuration(), 30.0f);
    // The duration is also written into the controller set as its end time: the function node's
    // own keys end long before the 30 s.
    EXPECT_EQ(pkEffect->GetControllerSet().GetEndTime(), 30.0f);
    EXPECT_EQ(pkEffect->GetStartTime(), 10.0f);
    EXPECT_FALSE(pkEffect->GetModel()->GetAppCulled());
    EXPECT_TRUE(EffectManager::IsRegistered(pkEffect));
    EXPECT_EQ(pkEffect->GetModel()->GetParent(), nullptr) << "never under the World";

    // The update at 10.4 is 0.1 s short of the key, the one at 10.5 meets it. The message arrives
    // although the model is not under the World, so delivery depends on being registered and
    // started only.
    EffectManager::Update(10.4f);
    EXPECT_TRUE(kFrameWork.Delivered().empty());
    EffectManager::Update(10.5f);
    EXPECT_EQ(kFrameWork.Delivered(), (std::vector<std::string>{"Message GameFrameWork 253/0/0"}));
    EXPECT_EQ(pkEffect->GetModel()->GetParent(), nullptr);
    // Started at 10 with a duration of 30, the effect ends at 40; 39.9 is still within it.
    EffectManager::Update(39.9f);
    EXPECT_TRUE(EffectManager::IsRegistered(pkEffect)) << "it lasts its duration";

    // Without a duration it waits; without a HairLink it follows nothing.
    Char kPlain;
    kPlain.SetHandle(23);
    kPlain.SetName("Pawn");
    // The published time is still 10, so a start time of 0 shows that a duration of 0 left the
    // effect unstarted. With no hair link to follow, it gets no holder either, only the owner's
    // handle.
    AttachEff* pkWaiting = EffectManager::AddNamedCharEffect(&kPlain, "QldEff", 0, spFunc, 0.0f);
    ASSERT_NE(pkWaiting, nullptr);
    EXPECT_EQ(pkWaiting->GetTarget(), nullptr);
    EXPECT_EQ(pkWaiting->GetHolder(), nullptr);
    EXPECT_EQ(pkWaiting->GetOwnerHandle(), 23);
    EXPECT_EQ(pkWaiting->GetStartTime(), 0.0f);

    // RemoveNamedCharEffect: the first of the handle named "QldEff" + the character's name.
    AttachEff* pkOtherPrefix = EffectManager::AddNamedCharEffect(pkMain, "Other", 0, spFunc, 30.0f);
    AttachEff* pkSecond = EffectManager::AddNamedCharEffect(pkMain, "QldEff", 0, spFunc, 30.0f);
    ASSERT_NE(pkOtherPrefix, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    // Two misses: for 99 there is neither an effect nor a character. For 23 there is an effect,
    // but the character is a local one that a lookup by handle does not find, and without it the
    // name to search for cannot be built.
    EffectManager::RemoveNamedCharEffect(99, "QldEffRook");
    EffectManager::RemoveNamedCharEffect(23, "QldEffPawn") /* no character has that handle */;
    // Four effects are registered: the first, the waiting one, the one with the other prefix and
    // the second. The main character holds three, as the waiting one has no holder.
    EXPECT_EQ(EffectManager::GetCount(), 4u);
    EXPECT_EQ(pkMain->GetCount(), 3u);
    // The text passed is not used: the handle leads to the character and its name gives
    // "QldEffRook". Two effects carry that name and the earlier one goes, one per call. Passing
    // null works for the same reason.
    EffectManager::RemoveNamedCharEffect(21, "ignored");
    EXPECT_EQ(pkMain->GetCount(), 2u) << "it left its holder";
    EXPECT_FALSE(EffectManager::IsRegistered(pkEffect));
    EXPECT_TRUE(EffectManager::IsRegistered(pkSecond));
    EXPECT_TRUE(EffectManager::IsRegistered(pkOtherPrefix));
    EffectManager::RemoveNamedCharEffect(21, nullptr);
    EXPECT_FALSE(EffectManager::IsRegistered(pkSecond));
    // The same character owns this one, but its name begins with "Other", so handle and name have
    // to match together.
    EXPECT_TRUE(EffectManager::IsRegistered(pkOtherPrefix));
    EXPECT_TRUE(EffectManager::IsRegistered(pkWaiting));
}

TEST_F(EffectManagerTest, TheSizeRatioComparesTheSizeBoundRadii) {
    // Builds a model with a node named "SizeBound", whose world radius is set by hand because
    // there is no geometry to derive it from.
    auto Sized = [](float fRadius) {
        NiNodePtr spBound = new NiNode;
        spBound->SetName("SizeBound");
        spBound->SetWorldBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), fRadius));
        return Model({spBound});
    };
    NiNodePtr spTwo = Sized(2.0f);
    NiNodePtr spFive = Sized(5.0f);
    NiNodePtr spZero = Sized(0.0f);
    NiNodePtr spNone = Model({});
    struct Case {
        const char* pcName;
        NiAVObject* pkModel;
        NiAVObject* pkOther;
        float fRatio;
    };
    // The ratio is the other's radius over the model's: 5 / 2 = 2.5, and 2 / 5 = 0.4 the other way
    // round. A missing model, a missing bound or a radius of 0 on either side gives 1, which also
    // keeps 0 out of the divisor.
    const Case akCases[] = {
        {"other over model", spTwo, spFive, 2.5f},
        {"model over other", spFive, spTwo, 0.4f},
        {"no bound in the model", spNone, spFive, 1.0f},
        {"no bound in the other", spTwo, spNone, 1.0f},
        {"a zero radius in the model", spZero, spFive, 1.0f},
        {"a zero radius in the other", spTwo, spZero, 1.0f},
        {"no model", nullptr, spFive, 1.0f},
        {"no other", spTwo, nullptr, 1.0f},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(EffectManager::GetSizeRatio(kCase.pkModel, kCase.pkOther), kCase.fRatio)
            << kCase.pcName;
    }

    // By name: the cached model's bound; 1.0 without the model or the other.
    ASSERT_TRUE(WriteModel("Sized", Sized(2.0f)));
    NiNode* pkCached = EffectManager::LoadEffectModel("Sized");
    ASSERT_NE(pkCached, nullptr);
    // The bound is changed in the cached node after loading. Against the other radius of 2, the
    // answer 2 / 4 = 0.5 can only come from the cached 4; the 2 given when the file was written
    // would give 1.
    pkCached->FindObjectByName("SizeBound")->SetWorldBound(NiBound(NiPoint3(), 4.0f));
    EXPECT_EQ(EffectManager::GetSizeRatioByName("Sized", spTwo), 0.5f);
    EXPECT_EQ(EffectManager::GetSizeRatioByName("Sized", nullptr), 1.0f);
    EXPECT_EQ(EffectManager::GetSizeRatioByName("Missing", spTwo), 1.0f);
}

TEST_F(EffectManagerTest, QueriesAndSwitchesReachTheEffectsTheyName) {
    ASSERT_TRUE(WriteModel("Spark", Model({SpanNode(0.0f, 2.0f)})));
    // A projectile of a shooter of the handle, a plain effect and an attached one of the
    // handle: only the attached one is found.
    Char kShooter;
    kShooter.SetHandle(44);
    // The arrow is registered first and its shooter has the handle sought, so a search that looked
    // at the owner of any effect would return it before the attached ones.
    ArrowEff* pkArrow = new ArrowEff(Model({}), false, &kShooter);
    EffectManager::Register(pkArrow);
    Effect* pkPlain = EffectManager::CreateEffectAt("Spark", 0, 0, 0, 0, 1, 0, 0, false);
    AttachEff* pkAttached = EffectManager::CreateAttachedEffect("Spark", 44, 0, 1, 0, 0);
    // A second effect with the same handle shows that the earliest registered one is found, and
    // that the later one takes its place once the first is removed.
    AttachEff* pkLater = EffectManager::CreateAttachedEffect("Spark", 44, 0, 1, 0, 0);
    ASSERT_NE(pkPlain, nullptr);
    ASSERT_NE(pkAttached, nullptr);
    EXPECT_EQ(EffectManager::FindByOwnerHandle(44), pkAttached);
    EXPECT_EQ(EffectManager::FindByOwnerHandle(45), nullptr);
    // The value that stands for no owner handle is not searched for, so effects without an owner
    // are not found by it.
    EXPECT_EQ(EffectManager::FindByOwnerHandle(0xFFFF), nullptr);
    EffectManager::RemoveEffect(pkAttached);
    EXPECT_EQ(EffectManager::FindByOwnerHandle(44), pkLater);
    EffectManager::RemoveEffect(pkLater);
    EXPECT_EQ(EffectManager::FindByOwnerHandle(44), nullptr);
    EffectManager::RemoveEffect(pkArrow);

    // Auras are shown and hidden together; other effects stay as they are.
    Char kChar;
    // This character is destroyed at the end of the test, before TearDown clears the manager, and
    // takes its aura with it as its holder.
    Dress(kChar, {});
    AttachEff* pkAura = nullptr;
    ASSERT_TRUE(
        EffectManager::AddEffectOnChar(&pkAura, "Spark", &kChar, 0, 0, true, true, false, true));
    // The switch works on the cull flag alone. The plain effect is checked as well, since it is
    // registered but no aura.
    EffectManager::SetAuraVisible(false);
    EXPECT_TRUE(pkAura->GetModel()->GetAppCulled());
    EXPECT_FALSE(pkPlain->GetModel()->GetAppCulled());
    EffectManager::SetAuraVisible(true);
    EXPECT_FALSE(pkAura->GetModel()->GetAppCulled());

    // SetEffectVisible: registered effects only; reattaching follows the visibility.
    EffectManager::StartEffect(pkPlain);
    struct Step {
        bool bVisible;
        bool bReattach;
        bool bUnderWorld;
    };
    // Each step starts from the state the one before left. Without reattaching only the cull flag
    // changes, so the model stays where it is. Hiding with reattaching takes it out; showing
    // without it then leaves it out, and only showing with it brings it back.
    const Step akSteps[] = {
        {false, false, true}, {true, false, true}, {false, true, false},
        {true, false, false}, {true, true, true},
    };
    for (const Step& kStep : akSteps) {
        EffectManager::SetEffectVisible(pkPlain, kStep.bVisible, kStep.bReattach);
        EXPECT_EQ(pkPlain->GetModel()->GetAppCulled(), !kStep.bVisible);
        EXPECT_EQ(UnderWorld(pkPlain), kStep.bUnderWorld)
            << kStep.bVisible << " reattach " << kStep.bReattach;
    }
    EffectPtr spLoose = new Effect(Model({}), false, nullptr);
    // Hiding is ignored for an unregistered effect, so its cull flag keeps its first value.
    EffectManager::SetEffectVisible(spLoose, false, true);
    EXPECT_FALSE(spLoose->GetModel()->GetAppCulled()) << "not registered";
}

TEST_F(EffectManagerTest, ACharacterThatGoesTakesItsAttachedEffectsAndLeavesItsOthers) {
    ASSERT_TRUE(WriteModel("Spark", Model({SpanNode(0.0f, 5.0f)})));
    // On the heap, so that the test decides when the character goes.
    Char* pkChar = new Char;
    pkChar->SetHandle(50);
    pkChar->m_iSequenceId = 3;
    Dress(*pkChar, {"Chest"});
    Char kOther;
    kOther.m_iSequenceId = 3;
    AttachEff* pkFirst = nullptr;
    AttachEff* pkSecond = nullptr;
    // Both effects loop, so they do not run out by themselves, and their disappearance is due to
    // the character.
    ASSERT_TRUE(
        EffectManager::AddEffectOnChar(&pkFirst, "Spark", pkChar, 0, 0, true, false, false, true));
    ASSERT_TRUE(
        EffectManager::AddEffectOnChar(&pkSecond, "Spark", pkChar, 2, 0, true, false, false, true));
    // Effects it owns without being their holder, and one of another character.
    Effect* pkOwned = new Effect(Model({SpanNode(0.0f, 5.0f)}), false, pkChar);
    pkOwned->SetBoundSequence(3);
    Effect* pkOthers = new Effect(Model({SpanNode(0.0f, 5.0f)}), false, &kOther);
    pkOthers->SetBoundSequence(3);
    for (Effect* pkEffect : {pkOwned, pkOthers}) {
        EffectManager::Register(pkEffect);
        EffectManager::StartEffect(pkEffect);
    }
    EXPECT_EQ(pkChar->GetCount(), 2u);
    // A first update while both owners still play sequence 3: it must end nothing, or the
    // comparison after the deletion would fail.
    EffectManager::Update(0.5f);

    delete pkChar;
    // Deleting the character runs through its holder, which removes the two attached effects at
    // once, without waiting for a frame step. The two others keep their order.
    EXPECT_EQ(EffectManager::GetEffects(), (std::vector<Effect*>{pkOwned, pkOthers}))
        << "the holder removed its effects";
    // The owner pointer must be emptied when the character goes, because the next update would
    // otherwise compare the bound sequence through a deleted object.
    EXPECT_EQ(pkOwned->GetOwner(), nullptr);
    EXPECT_EQ(pkOthers->GetOwner(), &kOther);
    EffectManager::Update(1.0f);
    EXPECT_FALSE(pkOwned->IsFinished(1.0f)) << "the effect no longer looks at the character";
    EXPECT_EQ(pkOwned->GetLastUpdateTime(), 1.0f);
    // The control case: with its owner alive, a sequence of 4 against the bound 3 finishes the
    // effect. The update only marks it; it is still registered and can be asked.
    kOther.m_iSequenceId = 4;
    EffectManager::Update(1.5f);
    EXPECT_TRUE(pkOthers->GetFinished());
}

// The server's timing of abnormal-state effects: the frequency and phase of each controller
// from the SubAbState row of the record's sub-state value.
class EffectStateTimingTest : public EffectManagerTest {
protected:
    static constexpr std::uint16_t kHandle = 60;
    // The state's row is found by its id; the effect and the server's records use its key.
    static constexpr std::uint16_t kStateRow = 5;
    // The row id 5 and the key 42 differ on purpose, so a mix-up of the two finds no row and fails
    // the tests.
    static constexpr std::uint32_t kState = 42;

    void SetUp() override {
        EffectManagerTest::SetUp();
        // A state row holds id, key and name; a sub-state row holds name, value, a duration D in
        // milliseconds and K. Name and value select a row together: value 1 exists for "Poison"
        // with 4000 and for "Other" with 2000. The state 43 has a row but no sub-state of its
        // name.
        ASSERT_TRUE(efftest::LoadStateRows(m_kFolder,
                                           {{kStateRow, kState, "Poison"}, {43, 43, "NoSubState"}},
                                           {{"Poison", 1, 4000, 1000},
                                            {"Poison", 2, 8000, 1500},
                                            {"Poison", 3, 0, 1000},
                                            {"Other", 1, 2000, 1000}}));
        // Two controllers of different length, so the tests can see that both get the same
        // frequency and phase. The rates are worked out from the longer span of 6.667 s.
        ASSERT_TRUE(WriteModel("Fx", Model({SpanNode(0.0f, 6.667f), SpanNode(0.0f, 3.0f)})));
        m_kChar.SetHandle(kHandle);
        Dress(m_kChar, {});
    }

    AttachEff* StateEffect(std::uint32_t uiState) {
        AttachEff* pkEffect = nullptr;
        // A function that returns a value cannot use ASSERT, so a failure is only recorded here
        // and the callers check the pointer before they follow it.
        EXPECT_TRUE(EffectManager::AddAbStateEffect(&pkEffect, "Fx", &m_kChar, 0, 7, 8, uiState));
        return pkEffect;
    }

    static void Timing(std::uint32_t uiState, std::uint32_t uiRemaining, std::uint32_t uiValue) {
        // The record is three numbers in this order: the state's key, the remaining time in
        // milliseconds and the sub-state value. The handle travels beside it.
        const std::uint32_t auiRecord[3] = {uiState, uiRemaining, uiValue};
        EffectManager::SetAbStateTiming(auiRecord, kHandle);
    }

    // As a member of the fixture it outlives TearDown, so the manager is cleared while the
    // character still exists.
    Char m_kChar;
};

TEST_F(EffectStateTimingTest, AStateEffectLoopsAndWaitsForItsTiming) {
    // Called with the row's id 5; the effect then stores the row's key 42, which is what the
    // server's records carry and are matched by.
    AttachEff* pkEffect = StateEffect(kStateRow);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_TRUE(pkEffect->GetLoop());
    EXPECT_FALSE(pkEffect->IsAura());
    EXPECT_FALSE(pkEffect->IsPinned());
    EXPECT_EQ(pkEffect->GetOwnerHandle(), kHandle);
    EXPECT_TRUE(UnderWorld(pkEffect));
    // It is under the World but stands still until a timing record for its state and handle
    // arrives.
    EXPECT_FALSE(Started(pkEffect));
    EXPECT_EQ(pkEffect->GetAbStateFlag(), 1u);
    EXPECT_EQ(pkEffect->GetAbStateId(), kState);
    EXPECT_EQ(pkEffect->GetAbStateOwnerHandle(), kHandle);

    // Without the state's row (its key is no row's id), or without a SubAbState row of its
    // name, it is a plain loop.
    for (std::uint32_t uiState : {43u, 77u, kState}) {
        AttachEff* pkPlain = StateEffect(uiState);
        ASSERT_NE(pkPlain, nullptr);
        EXPECT_EQ(pkPlain->GetAbStateFlag(), 0u) << uiState;
        EXPECT_EQ(pkPlain->GetAbStateId(), 0xFFFF) << uiState;
        EXPECT_TRUE(pkPlain->GetLoop());
    }
    AttachEff kSentinel(nullptr, false, nullptr);
    AttachEff* pkOut = &kSentinel;
    EXPECT_FALSE(EffectManager::AddAbStateEffect(&pkOut, "Missing", &m_kChar, 0, 0, 0, kStateRow));
    EXPECT_EQ(pkOut, nullptr);
    pkOut = &kSentinel;
    // The model exists this time, so the missing character alone makes the call fail, and the out
    // pointer is emptied again.
    EXPECT_FALSE(EffectManager::AddAbStateEffect(&pkOut, "Fx", nullptr, 0, 0, 0, kStateRow));
    EXPECT_EQ(pkOut, nullptr);
}

TEST_F(EffectStateTimingTest, TheTimingSetsEveryControllersFrequencyAndPhaseOnce) {
    struct Case {
        const char* pcName;
        std::uint32_t uiValue;
        std::uint32_t uiRemaining;
        double dFrequency;
        double dPhase; // the phase the controllers had before when unchanged
        bool bPhaseSet;
    };
    // D 4000, K 1000 (value 1) and D 8000, K 1500 (value 2).
    const double dRate4 = 6.667 / (4000.0 * 0.001);
    const double dRate8 = 6.667 / (8000.0 * 0.001);
    // With K 1000 the frequency is the plain rate, otherwise the rate times K / 1000: 1.5 *
    // 0.833375 = 1.2500625. The phase is the elapsed part D - R in seconds times the plain rate:
    // (4000 - 1500) ms gives 2.5 * 1.66675 = 4.166875, and R above D gives a negative phase. Only
    // K 1000 with D = R leaves the phase alone; with another K it is set to 0.
    const Case akCases[] = {
        {"K 1000, D = R: the frequency only", 1, 4000, dRate4, 0.0, false},
        {"K 1000, D > R", 1, 1500, dRate4, (4000.0 - 1500.0) * 0.001 * dRate4, true},
        {"K 1000, D < R", 1, 5000, dRate4, (4000.0 - 5000.0) * 0.001 * dRate4, true},
        {"other K", 2, 3000, 1500.0 * 0.001 * dRate8, (8000.0 - 3000.0) * 0.001 * dRate8, true},
        {"other K, D = R", 2, 8000, 1500.0 * 0.001 * dRate8, 0.0, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A fresh manager for each case, so that the stored records and the effects of the case
        // before cannot take part. The count of one record at the end depends on it.
        EffectManager::Clear();
        ASSERT_TRUE(EffectManager::Init());
        AttachEff* pkEffect = StateEffect(kStateRow);
        ASSERT_NE(pkEffect, nullptr);
        const std::vector<NiTimeController*>& kControllers =
            pkEffect->GetControllerSet().GetControllers();
        ASSERT_EQ(kControllers.size(), 2u);
        for (NiTimeController* pkController : kControllers) {
            // A value that no case works out to, so an untouched phase can be told from one set to
            // 0.
            pkController->SetPhase(0.25f);
        }
        PublishFrameTime(12.0f);
        Timing(kState, kCase.uiRemaining, kCase.uiValue);
        for (NiTimeController* pkController : kControllers) {
            // The expected values are worked out in double and cut to float once at the end, since
            // the comparison is exact.
            EXPECT_EQ(pkController->GetFrequency(), static_cast<float>(kCase.dFrequency));
            EXPECT_EQ(pkController->GetPhase(),
                      kCase.bPhaseSet ? static_cast<float>(kCase.dPhase) : 0.25f);
        }
        EXPECT_TRUE(pkEffect->GetTimingApplied());
        EXPECT_TRUE(Started(pkEffect));
        EXPECT_EQ(pkEffect->GetStartTime(), 12.0f);

        // A second record sets the controllers again but starts nothing.
        PublishFrameTime(13.0f);
        Timing(kState, kCase.uiRemaining, kCase.uiValue);
        EXPECT_EQ(pkEffect->GetStartTime(), 12.0f);
        EXPECT_EQ(EffectManager::GetAbStateTimings().size(), 1u) << "the record is replaced";
    }
}

TEST_F(EffectStateTimingTest, RecordsWaitForTheirEffectAndRowsTheyNeed) {
    // A record that comes before its effect stays stored.
    Timing(kState, 2000, 1);
    ASSERT_EQ(EffectManager::GetAbStateTimings().size(), 1u);
    AttachEff* pkEffect = StateEffect(kStateRow);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_FALSE(Started(pkEffect));
    PublishFrameTime(5.0f);
    // Same handle and state as the stored record, so it is replaced: one entry, now with 1000 ms
    // remaining. This time the effect exists and is timed: (4000 - 1000) ms is 3 s, and 3 *
    // 1.66675 = 5.00025 is the phase.
    Timing(kState, 1000, 1);
    ASSERT_EQ(EffectManager::GetAbStateTimings().size(), 1u);
    EXPECT_EQ(EffectManager::GetAbStateTimings()[0].m_uiRemainingMs, 1000u);
    EXPECT_EQ(EffectManager::GetAbStateTimings()[0].m_usHandle, kHandle);
    const double dRate = 6.667 / (4000.0 * 0.001);
    NiTimeController* pkController = pkEffect->GetControllerSet().GetControllers()[0];
    EXPECT_EQ(pkController->GetFrequency(), static_cast<float>(dRate));
    EXPECT_EQ(pkController->GetPhase(), static_cast<float>(3000.0 * 0.001 * dRate));
    EXPECT_EQ(pkEffect->GetStartTime(), 5.0f);

    // Records of another handle or another state are kept apart and reach nothing here.
    const std::uint32_t auiOtherHandle[3] = {kState, 500, 1};
    EffectManager::SetAbStateTiming(auiOtherHandle, static_cast<std::uint16_t>(kHandle + 1));
    Timing(99, 500, 1);
    EXPECT_EQ(EffectManager::GetAbStateTimings().size(), 3u);
    EXPECT_EQ(pkController->GetPhase(), static_cast<float>(3000.0 * 0.001 * dRate));

    // A sub-state of duration 0, or a value no row has, leaves the controllers alone but the
    // effect is started all the same.
    for (std::uint32_t uiValue : {3u, 9u}) {
        EffectManager::Clear();
        ASSERT_TRUE(EffectManager::Init());
        AttachEff* pkWaiting = StateEffect(kStateRow);
        ASSERT_NE(pkWaiting, nullptr);
        NiTimeController* pkFirst = pkWaiting->GetControllerSet().GetControllers()[0];
        // Read before the record comes, so the check does not depend on which frequency a new
        // controller has.
        const float fFrequency = pkFirst->GetFrequency();
        PublishFrameTime(6.0f);
        Timing(kState, 1000, uiValue);
        EXPECT_EQ(pkFirst->GetFrequency(), fFrequency) << uiValue;
        EXPECT_TRUE(pkWaiting->GetTimingApplied()) << uiValue;
        EXPECT_EQ(pkWaiting->GetStartTime(), 6.0f) << uiValue;
    }
}

} // namespace
