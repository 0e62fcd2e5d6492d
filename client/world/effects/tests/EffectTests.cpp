// The effect base on code-built models: its nodes and controllers at construction, the end by
// time, by flag and by the owner's sequence, the camera, sound and framework keys of
// "CamEffNode", "AEEffNode" and "FuncNode" (when each is due, whom it needs, that it fires
// once), the numeric key search, the copy and the visibility of the three nodes.

#include "client/world/effects/Effect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CamOscillator.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/world/World.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/tests/EffectTestSupport.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiTimeController.h"

namespace {

using efftest::Key;
using efftest::KeyNode;
using efftest::Model;
using efftest::SpanNode;

// Adds the helpers shared by the tests below: access to the World's one camera oscillator, a
// player character, and an effect around a single key node.
class EffectBaseTest : public efftest::EffectTest {
protected:
    static CamOscillator& Oscillator() { return World::GetInstance().GetCamOscillator(); }

    // The player's own character under a handle.
    static MainChar* MakeMainChar(std::uint16_t usHandle) {
        // Creating the character fills the global that the next line dereferences. A failed
        // expectation is recorded but does not stop the helper.
        EXPECT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(usHandle);
        return g_PKMAINCHAR;
    }

    // An effect of a model holding one key node.
    static EffectPtr KeyedEffect(const char* pcNode, const std::vector<std::vector<Key>>& kKeys,
                                 Char* pkOwner) {
        // spKeys holds the node until the model takes it as a child; the model is in turn held by
        // the effect.
        NiNodePtr spKeys = KeyNode(pcNode, kKeys);
        return new Effect(Model({spKeys}), false, pkOwner);
    }
};

TEST_F(EffectBaseTest, ANewEffectHoldsItsModelUnderThePlacementNodeAndWaits) {
    // The two spans overlap without sharing an end, so the range checked further down, 0.2 to 1.5,
    // can only come from the smallest begin and the largest end.
    NiNodePtr spModel = Model({SpanNode(0.2f, 1.0f), SpanNode(0.5f, 1.5f)});
    EffectPtr spEffect = new Effect(spModel, false, nullptr);

    EXPECT_EQ(spEffect->GetTypeRecord(), Effect::GetStaticTypeRecord());
    EXPECT_STREQ(Effect::GetStaticTypeRecord()->GetName(), "Effect");
    EXPECT_EQ(Effect::GetStaticTypeRecord()->GetParent(), nullptr);
    EXPECT_EQ(AttachEff::GetStaticTypeRecord()->GetParent(), Effect::GetStaticTypeRecord());

    NiNode* pkRoot = spEffect->GetModel();
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->GetChildCount(), 2u);
    EXPECT_EQ(pkRoot->GetAt(0), spEffect->GetPlacementNode());
    EXPECT_EQ(pkRoot->GetAt(1), spEffect->GetAuxNode());
    ASSERT_EQ(spEffect->GetPlacementNode()->GetChildCount(), 1u);
    EXPECT_EQ(spEffect->GetPlacementNode()->GetAt(0), spModel);
    EXPECT_EQ(spEffect->GetAuxNode()->GetChildCount(), 0u);

    // FLT_MAX is a duration that never cuts the span short. The last update time starts at -1,
    // below any time an update in these tests is given.
    EXPECT_EQ(spEffect->GetDuration(), FLT_MAX);
    EXPECT_EQ(spEffect->GetLastUpdateTime(), -1.0f);
    EXPECT_FALSE(spEffect->GetLoop());
    EXPECT_FALSE(spEffect->GetFinished());
    EXPECT_EQ(spEffect->GetNextEffect(), nullptr);
    // 0 means bound to no sequence: such an effect ignores what its owner plays.
    EXPECT_EQ(spEffect->GetBoundSequence(), 0u);
    EXPECT_FALSE(spEffect->IsAura());
    EXPECT_EQ(spEffect->GetAbStateFlag(), 0u);
    EXPECT_EQ(spEffect->GetAbStateOwnerHandle(), 0xFFFF);
    EXPECT_EQ(spEffect->GetAbStateId(), 0xFFFF);
    EXPECT_FALSE(spEffect->GetTimingApplied());
    EXPECT_TRUE(spEffect->GetSubEffects().empty());

    // The four camera-key kinds, built 4, 0, 7, 3, each empty.
    const std::uint32_t* puiOrder = Effect::GetCamKindOrder();
    // The order matters beyond construction: due keys are looked at kind by kind in this order, so
    // an earlier kind can block a later one.
    EXPECT_EQ((std::vector<std::uint32_t>(puiOrder, puiOrder + 4)),
              (std::vector<std::uint32_t>{4, 0, 7, 3}));
    for (std::uint32_t uiKind : {0u, 3u, 4u, 7u}) {
        ASSERT_NE(spEffect->GetCameraKeys(uiKind), nullptr) << uiKind;
        EXPECT_TRUE(spEffect->GetCameraKeys(uiKind)->empty()) << uiKind;
    }
    // A kind outside the table has no list at all, which callers must tell apart from an empty
    // list.
    EXPECT_EQ(spEffect->GetCameraKeys(1), nullptr);

    // The controllers of both spans, inactive and timed from their start until the effect
    // starts.
    EffectControllerSet& kSet = spEffect->GetControllerSet();
    // The count is a float. Exact comparison works here because the begin and end times are the
    // same literals, passed through without arithmetic.
    EXPECT_EQ(kSet.GetCount(), 2.0f);
    EXPECT_EQ(kSet.GetBeginTime(), 0.2f);
    EXPECT_EQ(kSet.GetEndTime(), 1.5f);
    for (NiTimeController* pkController : kSet.GetControllers()) {
        EXPECT_FALSE(pkController->GetActive());
        EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
    }
    // Start hands its time to the controllers and activates them; until then they must not animate
    // the model.
    spEffect->Start(4.0f);
    EXPECT_EQ(spEffect->GetStartTime(), 4.0f);
    for (NiTimeController* pkController : kSet.GetControllers()) {
        EXPECT_TRUE(pkController->GetActive());
        EXPECT_EQ(pkController->GetStartTime(), 4.0f);
    }

    // Without a model: empty nodes and an empty set.
    EffectPtr spEmpty = new Effect(nullptr, false, nullptr);
    EXPECT_EQ(spEmpty->GetPlacementNode()->GetChildCount(), 0u);
    EXPECT_EQ(spEmpty->GetControllerSet().GetCount(), 0.0f);
    // With nothing collected, begin stays at FLT_MAX and end at 0. The end of 0 is what lets an
    // effect without controllers finish as soon as any time has passed.
    EXPECT_EQ(spEmpty->GetControllerSet().GetBeginTime(), FLT_MAX);
    EXPECT_EQ(spEmpty->GetControllerSet().GetEndTime(), 0.0f);
}

// The finished flag wins over everything, then a loop keeps the effect alive, and otherwise it
// ends once the elapsed time exceeds the smaller of span end and duration. With a span of 1.5, a
// duration of 0.5 ends it after 0.5, while a duration of 4 leaves the limit at 1.5.
TEST_F(EffectBaseTest, AnEffectEndsByTheFlagTheLoopTheSpanOrTheDuration) {
    struct Case {
        const char* pcName;
        bool bSpan; // controllers over 0 to 1.5 s
        bool bLoop;
        bool bFinished;   // the flag set from outside
        float fDuration;  // 0: the default
        float fLastAlive; // the last elapsed time still running (-1: finished at once)
    };
    const Case akCases[] = {
        {"no controllers", false, false, false, 0.0f, 0.0f},
        {"the span", true, false, false, 0.0f, 1.5f},
        {"a shorter duration", true, false, false, 0.5f, 0.5f},
        {"a longer duration", true, false, false, 4.0f, 1.5f},
        {"a loop", true, true, false, 0.5f, 1000.0f},
        {"the flag", true, false, true, 0.0f, -1.0f},
        {"the flag beats the loop", true, true, true, 0.0f, -1.0f},
    };
    // 5 plus each of the limits in the table is exact as a float, so the check right at the limit
    // does not depend on rounding.
    const float fStart = 5.0f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiNodePtr spModel = kCase.bSpan ? Model({SpanNode(0.0f, 1.5f)}) : Model({});
        EffectPtr spEffect = new Effect(spModel, false, nullptr);
        // 0 in the table leaves the default duration in place instead of setting a duration of
        // zero.
        if (kCase.fDuration != 0.0f) {
            spEffect->SetDuration(kCase.fDuration);
        }
        spEffect->SetLoop(kCase.bLoop);
        spEffect->SetFinished(kCase.bFinished);
        spEffect->Start(fStart);
        // -1 is a marker and not a time: the flagged cases are already over at the start time, so
        // the checks around a limit are skipped.
        if (kCase.fLastAlive < 0.0f) {
            EXPECT_TRUE(spEffect->IsFinished(fStart));
            continue;
        }
        // The limit itself still counts as running; only a later time ends the effect.
        EXPECT_FALSE(spEffect->IsFinished(fStart + kCase.fLastAlive));
        // A hundredth of a second past the limit each case is over except the loop, which is still
        // running after 1000 seconds.
        EXPECT_EQ(spEffect->IsFinished(fStart + kCase.fLastAlive + 0.01f), !kCase.bLoop);
    }

    // The first update after the start of an effect without controllers ends it.
    EffectPtr spPlain = new Effect(Model({}), false, nullptr);
    spPlain->Start(2.0f);
    // No time has passed yet, and 0 is not greater than the end of 0, so the effect lives through
    // this update. At 2.016 it is over.
    spPlain->Update(2.0f);
    EXPECT_FALSE(spPlain->IsFinished(2.0f));
    spPlain->Update(2.016f);
    EXPECT_TRUE(spPlain->IsFinished(2.016f));
    EXPECT_EQ(spPlain->GetLastUpdateTime(), 2.016f);
}

TEST_F(EffectBaseTest, TheNumericKeyIsTheFirstTwoCharacterKeyAtTheTime) {
    // The order of the entries is part of the test: the first usable key wins, so "42" has to
    // stand before "13" although "13" lies exactly at 1.0.
    const NiTextKey akKeys[] = {
        {1.0f, "7"},  {1.0f, "123"}, {1.00008f, "42"}, {1.0f, "13"},
        {2.0f, "-5"}, {3.0f, "ab"},  {4.0f, "9x"},     {5.0f, nullptr},
    };
    // Must match the number of entries above, since the search gets a bare pointer and trusts this
    // count.
    const std::uint32_t uiCount = 8;
    struct Case {
        float fTime;
        std::uint32_t uiCount;
        std::int32_t iWanted;
    };
    // A result of 0 covers several outcomes: no key near the time, a key without text, and text
    // without a leading number. "9x" gives 9 because the number is read up to the first other
    // character, and the sign in "-5" counts as one of the two characters.
    const Case akCases[] = {
        {1.0f, uiCount, 42},     // "7" and "123" are not two characters; "42" is near enough
        {0.99995f, uiCount, 13}, // "42" is 0.00013 away: the next one
        {1.0002f, uiCount, 0},   // nothing within 0.0001
        {2.0f, uiCount, -5},
        {3.0f, uiCount, 0},
        {4.0f, uiCount, 9},
        {5.0f, uiCount, 0},
        {1.0f, 2, 0}, // only the first two keys are looked at
        {1.0f, 0, 0},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(FindNumericKeyAt(akKeys, kCase.uiCount, kCase.fTime), kCase.iWanted)
            << kCase.fTime << " of " << kCase.uiCount;
    }
    // A null array gives 0 even when the count claims there are keys.
    EXPECT_EQ(FindNumericKeyAt(nullptr, 3, 1.0f), 0);
}

// The text has to match whole and with its case: "qldmovedown" and "QldMoveDownX" both give 254,
// the message for any other text. The choice is made when the effect is built, not when the key
// comes due.
TEST_F(EffectBaseTest, FrameWorkKeysPostTheScriptedMoveForBothMoveTextsOnly) {
    struct Case {
        const char* pcText;
        std::uint32_t uiMessage;
    };
    const Case akCases[] = {
        {"QldMoveUp", 253},    {"QldMoveDown", 253}, {"qldmovedown", 254},
        {"QldMoveDownX", 254}, {"QldMove", 254},     {"", 254},
    };
    // Without the game framework when the effect is made, every key is the ignored message.
    for (const Case& kCase : akCases) {
        EffectPtr spEffect = KeyedEffect("FuncNode", {{{0.5f, kCase.pcText}}}, nullptr);
        ASSERT_EQ(spEffect->GetFrameWorkKeys().size(), 1u) << kCase.pcText;
        EXPECT_EQ(spEffect->GetFrameWorkKeys().begin()->second, 254u) << kCase.pcText;
    }
    // Registered only after the first loop, which needs the game framework to be absent while its
    // effects are built.
    efftest::GameFrameWorkScope kFrameWork;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcText);
        EffectPtr spEffect = KeyedEffect("FuncNode", {{{0.5f, kCase.pcText}}}, nullptr);
        ASSERT_EQ(spEffect->GetFrameWorkKeys().size(), 1u);
        EXPECT_EQ(spEffect->GetFrameWorkKeys().begin()->second, kCase.uiMessage);
        spEffect->Start(1.0f);
        // The key time counts from the start: 0.5 after a start at 1.0 is due at 1.5. At 1.4 only
        // 0.4 has passed, and at 1.5 the key fires on the exact time.
        spEffect->Update(1.4f);
        EXPECT_TRUE(kFrameWork.Delivered().empty()) << "not yet due";
        spEffect->Update(1.5f);
        EXPECT_EQ(kFrameWork.Delivered(),
                  (std::vector<std::string>{"Message GameFrameWork " +
                                            std::to_string(kCase.uiMessage) + "/0/0"}));
        // A fired key is removed from the list, and that is what keeps it from firing again.
        EXPECT_TRUE(spEffect->GetFrameWorkKeys().empty());
    }
}

TEST_F(EffectBaseTest, AKeyAtZeroFiresAtTheFirstUpdateAfterTheStartAndNoKeyFiresTwice) {
    efftest::GameFrameWorkScope kFrameWork;
    // Two key lists on the node, walked from the last; the keys of all of them by time.
    EffectPtr spEffect = KeyedEffect(
        "FuncNode", {{{0.0f, "QldMoveUp"}, {0.6f, "Other"}}, {{0.3f, "QldMoveDown"}}}, nullptr);
    // The keys of both lists end up in one list ordered by time, here 0.0, 0.3 and 0.6.
    EXPECT_EQ(spEffect->GetFrameWorkKeys().size(), 3u);
    spEffect->Start(10.0f);
    const std::string kMove = "Message GameFrameWork 253/0/0";
    const std::string kOther = "Message GameFrameWork 254/0/0";
    struct Step {
        float fTime;
        std::vector<std::string> kWanted;
    };
    // At 10.0 only the key at 0 is due, and repeating the same time gives nothing more. At 10.2
    // the next key, at 0.3, is still ahead. At 10.7 an update passes two keys at once, and both
    // are posted in time order although they come from different lists.
    const Step akSteps[] = {
        {10.0f, {kMove}},         {10.0f, {}}, {10.2f, {}},
        {10.7f, {kMove, kOther}}, {11.0f, {}}, {20.0f, {}},
    };
    for (const Step& kStep : akSteps) {
        spEffect->Update(kStep.fTime);
        EXPECT_EQ(kFrameWork.Delivered(), kStep.kWanted) << kStep.fTime;
    }

    // The framework keys need no owner, and fire whether "CameraShake" is on or not.
    GetGraphicOptionBlock().m_ucCameraShake = 0;
    EffectPtr spOther = KeyedEffect("FuncNode", {{{0.0f, "QldMoveUp"}}}, nullptr);
    spOther->Start(0.0f);
    spOther->Update(0.0f);
    EXPECT_EQ(kFrameWork.Delivered(), (std::vector<std::string>{kMove}));
}

TEST_F(EffectBaseTest, AFrameWorkKeyDueAfterTheGameFrameWorkWentPostsNothing) {
    EffectPtr spEffect;
    {
        efftest::GameFrameWorkScope kFrameWork;
        // The effect is built while the framework exists, so its key carries the move message.
        // Closing the scope then shuts the manager down and sets the id to 0 before the key is
        // due.
        spEffect = KeyedEffect("FuncNode", {{{1.0f, "QldMoveUp"}}}, nullptr);
    }
    spEffect->Start(0.0f);
    spEffect->Update(1.0f);
    EXPECT_TRUE(spEffect->GetFrameWorkKeys().empty()) << "handled all the same";
}

// The camera keys: the kinds their texts name, the event row of the two-character key beside
// them, and who makes each kind shake the camera.
class EffectCameraKeyTest : public EffectBaseTest {
protected:
    // The base fixture runs first because the rows are written into its temporary folder.
    void SetUp() override {
        EffectBaseTest::SetUp();
        // Each row sets only its id and extra value; amplitude, period and decay keep the
        // defaults. The extra values 1 to 4 differ, so the oscillator's value tells which row
        // started the running shake.
        ASSERT_TRUE(efftest::LoadViewRows(m_kFolder, {{11, 1}, {12, 2}, {13, 3}, {14, 4}}));
    }

    // The extra value of the running shake; 0 while idle.
    static std::uint32_t Shake() { return Oscillator().IsActive() ? Oscillator().m_uiExtra : 0; }
};

// Kind names are compared without case and only over their own length, so "allcamosc2" counts as
// "AllCamOsc", while "FMyCam" is too short and "Nothing" matches no kind. The number is searched
// at the same time within the same list: 0.2 finds 12 in one list and 13 in the other.
TEST_F(EffectCameraKeyTest, EachKeyLandsInTheListOfItsKindWithTheRowOfItsNumber) {
    EffectPtr spEffect =
        KeyedEffect("CamEffNode",
                    {
                        // The last list is read first: its key at 0.2 comes before this one's.
                        {{0.2f, "AllCamOsc"}, {0.2f, "13"}, {0.9f, "Nothing"}},
                        {{0.1f, "FMyCamOsc"},
                         {0.1f, "11"},
                         {0.2f, "allcamosc2"}, // without case, over the name's length
                         {0.2f, "12"},
                         {0.3f, "FAllCamOsc"},
                         {0.3f, "14"},
                         {0.4f, "MyCamOsc"},
                         {0.5f, "MyCamOsc"}, // no number beside it: no row
                         {0.6f, "FMyCam"}},
                    },
                    nullptr);
    // Index n stands for row 10 + n, and index 0 is the null expected for a key without a number.
    const std::uint8_t* pucRows[5] = {nullptr, FindEffectViewInfo(11), FindEffectViewInfo(12),
                                      FindEffectViewInfo(13), FindEffectViewInfo(14)};
    ASSERT_NE(pucRows[4], nullptr);
    using List = std::vector<std::pair<float, const std::uint8_t*>>;
    // Flattens the keys into a vector, so time, row and the order among equal times are compared
    // together. A kind without a list reads as empty.
    auto ListOf = [&](std::uint32_t uiKind) {
        const Effect::RowKeys* pkKeys = spEffect->GetCameraKeys(uiKind);
        return pkKeys ? List(pkKeys->begin(), pkKeys->end()) : List();
    };
    EXPECT_EQ(ListOf(0), (List{{0.1f, pucRows[1]}}));
    EXPECT_EQ(ListOf(3), (List{{0.3f, pucRows[4]}}));
    // A key without a number is kept with a null row, not dropped, so the code that fires keys has
    // to expect a null row.
    EXPECT_EQ(ListOf(4), (List{{0.4f, nullptr}, {0.5f, nullptr}}));
    EXPECT_EQ(ListOf(7), (List{{0.2f, pucRows[2]}, {0.2f, pucRows[3]}}))
        << "each key takes the number of its own list, the last list first";
}

// Runs each kind against owners and a busy or idle oscillator, then updates again to show that a
// key is used up.
TEST_F(EffectCameraKeyTest, EachKindShakesForItsOwnersAndOnlyOnce) {
    Char kStranger;
    kStranger.SetHandle(40);
    Char kNamesake; // not the player's own, but carrying its handle
    // The same handle as the player's character below, which separates kinds that compare handles
    // from those that compare the character itself.
    kNamesake.SetHandle(7);
    struct Case {
        const char* pcKind;
        std::uint32_t uiKind;
        int iOwner; // 0 none, 1 the player's own, 2 the namesake, 3 a stranger
        bool bBusy; // a shake is already running
        bool bShakes;
    };
    // Kind 0 shakes for the player or an owner with the player's handle, even over a running
    // shake. Kind 4 needs the player's own character and an idle oscillator. Kind 3 takes any of
    // the owners tried here but only while idle, and kind 7 takes them whether idle or busy.
    // Without an owner no kind shakes.
    const Case akCases[] = {
        {"FMyCamOsc", 0, 1, false, true},   {"FMyCamOsc", 0, 1, true, true},
        {"FMyCamOsc", 0, 2, false, true},   {"FMyCamOsc", 0, 3, false, false},
        {"FMyCamOsc", 0, 0, false, false},  {"MyCamOsc", 4, 1, false, true},
        {"MyCamOsc", 4, 1, true, false},    {"MyCamOsc", 4, 2, false, false},
        {"MyCamOsc", 4, 3, false, false},   {"FAllCamOsc", 3, 3, false, true},
        {"FAllCamOsc", 3, 1, false, true},  {"FAllCamOsc", 3, 3, true, false},
        {"FAllCamOsc", 3, 0, false, false}, {"AllCamOsc", 7, 3, false, true},
        {"AllCamOsc", 7, 3, true, true},    {"AllCamOsc", 7, 0, false, false},
    };
    MainChar* pkMain = MakeMainChar(7);
    ASSERT_NE(pkMain, nullptr);
    // The order must follow the numbers used for iOwner in the table.
    Char* apkOwners[4] = {nullptr, pkMain, &kNamesake, &kStranger};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcKind) + " owner " + std::to_string(kCase.iOwner) +
                     (kCase.bBusy ? " busy" : " idle"));
        // The oscillator belongs to the World and outlives each case, so a shake left by the
        // previous one would make an idle case look busy.
        Oscillator().Reset();
        if (kCase.bBusy) {
            // The extra value 99 belongs to none of the rows, so a shake that was left running can
            // be told from one that was replaced.
            Oscillator().StartWithValues(3.0f, 0.2f, 0.5f, 99, 0.0f);
        }
        // Both keys lie at 0: the first names the kind and the second picks row 12, whose extra
        // value 2 is the sign of a new shake.
        EffectPtr spEffect = KeyedEffect("CamEffNode", {{{0.0f, kCase.pcKind}, {0.0f, "12"}}},
                                         apkOwners[kCase.iOwner]);
        ASSERT_EQ(spEffect->GetCameraKeys(kCase.uiKind)->size(), 1u);
        spEffect->Start(1.0f);
        spEffect->Update(1.0f);
        // When the key must not shake, the oscillator has to be as it was: still running with 99,
        // or idle and read as 0.
        const std::uint32_t uiBefore = kCase.bBusy ? 99u : 0u;
        EXPECT_EQ(Shake(), kCase.bShakes ? 2u : uiBefore);
        EXPECT_EQ(spEffect->GetCameraKeys(kCase.uiKind)->empty(), kCase.iOwner != 0)
            << "a due key goes whether it shook or not; without an owner none is looked at";
        // Never twice.
        Oscillator().Reset();
        // With the oscillator idle again, a key that was still listed and had an owner could shake
        // here. The ownerless case keeps its key but still has nobody to shake for.
        spEffect->Update(1.5f);
        EXPECT_EQ(Shake(), 0u);
    }
}

TEST_F(EffectCameraKeyTest, TheKindsAreLookedAtInTheOrderOfTheirTable) {
    // Kind 4 comes before kind 3: its shake runs, so kind 3's finds one running and is dropped.
    MainChar* pkMain = MakeMainChar(7);
    // Each kind sits in its own list so that it finds its own number: kind 3 gets row 11 and kind
    // 4 row 12. Were kind 3 looked at first, row 11 would be running and kind 4 would be the one
    // dropped, leaving 1 instead of 2. The owner must be the player, since kind 4 shakes for
    // nobody else.
    EffectPtr spEffect = KeyedEffect(
        "CamEffNode", {{{0.0f, "FAllCamOsc"}, {0.0f, "11"}}, {{0.0f, "MyCamOsc"}, {0.0f, "12"}}},
        pkMain);
    spEffect->Start(0.0f);
    spEffect->Update(0.0f);
    EXPECT_EQ(Shake(), 2u);
    EXPECT_TRUE(spEffect->GetCameraKeys(3)->empty());
}

TEST_F(EffectCameraKeyTest, WithTheShakeOptionOffKeysWaitAndFireOnceItIsBackOn) {
    Char kOwner;
    kOwner.SetHandle(40);
    // Kind 7 suits this test because it fires for any owner and replaces a running shake, so
    // several due keys can act in one update.
    EffectPtr spEffect = KeyedEffect("CamEffNode",
                                     {{{0.1f, "AllCamOsc"},
                                       {0.1f, "11"},
                                       {0.3f, "AllCamOsc"},
                                       {0.3f, "12"},
                                       {2.0f, "AllCamOsc"},
                                       {2.0f, "13"}}},
                                     &kOwner);
    spEffect->Start(0.0f);
    GetGraphicOptionBlock().m_ucCameraShake = 0;
    // The keys at 0.1 and 0.3 are overdue here, yet all three stay listed. The option stops the
    // lookup itself, not just the shake.
    spEffect->Update(0.5f);
    EXPECT_FALSE(Oscillator().IsActive());
    EXPECT_EQ(spEffect->GetCameraKeys(7)->size(), 3u) << "neither fired nor removed";

    GetGraphicOptionBlock().m_ucCameraShake = 1;
    // Both overdue keys fire in this one update. Row 11 starts first and row 12 replaces it, which
    // leaves the extra value at 2; the key at 2.0 is not due yet.
    spEffect->Update(0.6f);
    EXPECT_EQ(Shake(), 2u) << "both due keys, in time order";
    EXPECT_EQ(spEffect->GetCameraKeys(7)->size(), 1u);
    spEffect->Update(2.0f);
    EXPECT_EQ(Shake(), 3u);
    EXPECT_TRUE(spEffect->GetCameraKeys(7)->empty());
}

TEST_F(EffectBaseTest, SoundKeysNameARowByFiveDigitsAndPlayAtTheEffectForAnOwner) {
    // The key number is the number value of the five digits, so "00007" finds row 7 and "00321"
    // row 321.
    ASSERT_TRUE(efftest::LoadSoundRows(m_kFolder, {{12345, "boom"}, {321, "-"}, {7, "hiss"}}));
    // Only three of these survive: "AE1234" and "AE123450" have the wrong length, "XE12345" the
    // wrong letters, and no row has the number 99999. The letters match without case, as "ae00007"
    // shows.
    const std::vector<Key> kKeys = {
        {0.2f, "AE12345"}, {0.4f, "ae00007"}, {0.1f, "AE1234"},  {0.1f, "AE123450"},
        {0.1f, "AE99999"}, {0.1f, "XE12345"}, {0.5f, "AE00321"},
    };
    EffectPtr spUnowned = KeyedEffect("AEEffNode", {kKeys}, nullptr);
    using List = std::vector<std::pair<float, const std::uint8_t*>>;
    // A reference to the effect's own list and not a copy, so it would show later changes.
    const Effect::RowKeys& kSounds = spUnowned->GetSoundKeys();
    EXPECT_EQ(List(kSounds.begin(), kSounds.end()), (List{{0.2f, FindActionEffectInfo(12345)},
                                                          {0.4f, FindActionEffectInfo(7)},
                                                          {0.5f, FindActionEffectInfo(321)}}))
        << "other lengths, other letters and numbers without a row are dropped";

    soundtest::SoundLayerScope kSound;
    ASSERT_TRUE(soundtest::SoundLayerScope::WriteSound("boom.wav", 44100));
    ASSERT_TRUE(soundtest::SoundLayerScope::WriteSound("hiss.wav", 44100));
    ASSERT_TRUE(kSound.Start());

    // Without an owner no sound key is looked at.
    spUnowned->Start(0.0f);
    // All three keys are past due, but without an owner they are neither played nor removed.
    spUnowned->Update(1.0f);
    EXPECT_FALSE(soundtest::SoundLayerScope::IsPlaying("boom.wav"));
    EXPECT_EQ(spUnowned->GetSoundKeys().size(), 3u);

    Char kOwner;
    EffectPtr spEffect = KeyedEffect("AEEffNode", {kKeys}, &kOwner);
    // Placed before the first update, because a sound key plays at the position the effect has
    // when it fires.
    spEffect->SetPosition(NiPoint3(0.0f, 10.0f, 0.0f));
    spEffect->Start(0.0f);
    // The keys at 0.1 were all dropped at construction, so the earliest one left is at 0.2 and
    // nothing is due yet.
    spEffect->Update(0.1f);
    EXPECT_FALSE(soundtest::SoundLayerScope::IsPlaying("boom.wav"));
    spEffect->Update(0.25f);
    EXPECT_TRUE(soundtest::SoundLayerScope::IsPlaying("boom.wav"));
    EXPECT_FALSE(soundtest::SoundLayerScope::IsPlaying("hiss.wav"));
    // Silences "boom.wav" so that hearing it after the next update could only mean its key had
    // fired twice.
    soundtest::SoundLayerScope::Quiet();
    // Passes the keys at 0.4 and 0.5 together. Row 321 names "-" and no sound was written for it,
    // yet its key is used up like the others.
    spEffect->Update(0.6f);
    EXPECT_FALSE(soundtest::SoundLayerScope::IsPlaying("boom.wav")) << "never twice";
    EXPECT_TRUE(soundtest::SoundLayerScope::IsPlaying("hiss.wav"));
    EXPECT_TRUE(spEffect->GetSoundKeys().empty());
}

TEST_F(EffectBaseTest, AnOwnerLeavingTheBoundSequenceEndsAndHidesTheEffectAtOnce) {
    efftest::GameFrameWorkScope kFrameWork;
    Char kOwner;
    kOwner.m_iSequenceId = 5;
    NiNodePtr spKeys = KeyNode("FuncNode", {{{0.5f, "QldMoveUp"}}});
    EffectPtr spSub = new Effect(Model({}), false, nullptr);
    // The span runs to 5.0, well past the times used here, so only the change of sequence can end
    // the effect. The key at 0.5 and the sub-effect are there to show what the ending update
    // skips.
    EffectPtr spEffect = new Effect(Model({spKeys, SpanNode(0.0f, 5.0f)}), false, &kOwner);
    spEffect->AddSubEffect(spSub);
    spEffect->AttachToAuxNode(new NiNode);
    spEffect->SetBoundSequence(5);
    spEffect->Start(0.0f);
    // The owner still plays sequence 5, so this is an ordinary update that also reaches the
    // sub-effect.
    spEffect->Update(0.1f);
    EXPECT_FALSE(spEffect->IsFinished(0.1f));
    EXPECT_EQ(spSub->GetLastUpdateTime(), 0.1f);

    kOwner.m_iSequenceId = 6;
    // The mismatch is checked before anything else: the update records its time, sets the flag,
    // hides the nodes and stops. The key at 0.5 is overdue at 1.0 but stays unfired, and the
    // sub-effect keeps its last time of 0.1.
    spEffect->Update(1.0f);
    EXPECT_TRUE(spEffect->GetFinished());
    EXPECT_TRUE(spEffect->IsFinished(1.0f));
    EXPECT_TRUE(spEffect->GetModel()->GetAppCulled());
    EXPECT_TRUE(spEffect->GetPlacementNode()->GetAppCulled());
    EXPECT_TRUE(spEffect->GetAuxNode()->GetAppCulled());
    EXPECT_EQ(spEffect->GetLastUpdateTime(), 1.0f);
    EXPECT_TRUE(kFrameWork.Delivered().empty()) << "nothing else happens that frame";
    EXPECT_EQ(spEffect->GetFrameWorkKeys().size(), 1u);
    EXPECT_EQ(spSub->GetLastUpdateTime(), 0.1f);

    // An effect bound to no sequence ignores the owner's changes.
    EffectPtr spFree = new Effect(Model({SpanNode(0.0f, 5.0f)}), false, &kOwner);
    spFree->Start(0.0f);
    // The bound sequence is still the default 0, so no change of the owner's sequence can end this
    // effect.
    kOwner.m_iSequenceId = 8;
    spFree->Update(1.0f);
    EXPECT_FALSE(spFree->IsFinished(1.0f));
    EXPECT_FALSE(spFree->GetModel()->GetAppCulled());
}

TEST_F(EffectBaseTest, StartAndUpdateReachTheSubEffects) {
    EffectPtr spSub = new Effect(Model({SpanNode(0.0f, 1.0f)}), false, nullptr);
    EffectPtr spEffect = new Effect(Model({}), false, nullptr);
    spEffect->AddSubEffect(spSub);
    // A null sub-effect is ignored, which leaves a list that can be walked without checking each
    // entry.
    spEffect->AddSubEffect(nullptr);
    ASSERT_EQ(spEffect->GetSubEffects().size(), 1u);
    // One reference is the test's own pointer and the other belongs to the parent's list.
    EXPECT_EQ(spSub->GetRefCount(), 2u) << "held by reference";
    spEffect->Start(3.0f);
    EXPECT_EQ(spSub->GetStartTime(), 3.0f);
    // Starting the parent also activates the sub-effect's controllers, so a sub-effect needs no
    // start of its own.
    EXPECT_TRUE(spSub->GetControllerSet().GetControllers()[0]->GetActive());
    spEffect->Update(3.5f);
    EXPECT_EQ(spSub->GetLastUpdateTime(), 3.5f);
}

TEST_F(EffectBaseTest, VisibilityTakesTheRootThePlacementAndTheAuxiliaryNode) {
    NiNodePtr spModel = Model({});
    EffectPtr spEffect = new Effect(spModel, false, nullptr);
    NiNode* apkNodes[3] = {spEffect->GetModel(), spEffect->GetPlacementNode(),
                           spEffect->GetAuxNode()};
    // Goes through both directions twice, so a call that only worked the first time would show.
    for (bool bVisible : {false, true, false, true}) {
        spEffect->SetVisible(bVisible);
        for (NiNode* pkNode : apkNodes) {
            EXPECT_EQ(pkNode->GetAppCulled(), !bVisible) << bVisible;
        }
        // The model is hidden through its parent nodes, so a cull flag set on the model itself
        // survives a change of the effect's visibility.
        EXPECT_FALSE(spModel->GetAppCulled()) << "the model itself is left alone";
    }
}

TEST_F(EffectBaseTest, NodesModelsPositionsAndDirections) {
    EffectPtr spEffect = new Effect(Model({}), false, nullptr);
    NiNodePtr spFirst = new NiNode;
    NiNodePtr spSecond = new NiNode;
    spEffect->AttachToPlacementNode(spFirst);
    // Attaching replaces the earlier child, so the placement node holds one model at most. Passing
    // null, as below, empties it.
    spEffect->AttachToPlacementNode(spSecond);
    ASSERT_EQ(spEffect->GetPlacementNode()->GetChildCount(), 1u);
    EXPECT_EQ(spEffect->GetPlacementNode()->GetAt(0), spSecond);
    spEffect->AttachToPlacementNode(nullptr);
    EXPECT_EQ(spEffect->GetPlacementNode()->GetChildCount(), 0u);
    spEffect->AttachToAuxNode(spFirst);
    spEffect->AttachToAuxNode(spSecond);
    ASSERT_EQ(spEffect->GetAuxNode()->GetChildCount(), 1u);
    EXPECT_EQ(spEffect->GetAuxNode()->GetAt(0), spSecond);

    spEffect->SetPosition(NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spEffect->GetPosition(), NiPoint3(1.0f, 2.0f, 3.0f));
    // The position is kept as the placement node's translation, so whatever hangs under that node
    // moves with it.
    EXPECT_EQ(spEffect->GetPlacementNode()->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));

    // Facing turns about the vertical axis only; both keep the direction given.
    spEffect->SetFacing(NiPoint3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(spEffect->GetDirection(), NiPoint3(3.0f, 4.0f, 5.0f));
    const NiMatrix3& kTurn = spEffect->GetPlacementNode()->GetRotate();
    // The third column is where the vertical axis ends up. It stays at (0, 0, 1) although the
    // direction given has a height of 5, so facing does not tilt the model.
    const NiPoint3 kUp = kTurn.GetCol(2);
    EXPECT_NEAR(kUp.x, 0.0f, 1e-5f);
    EXPECT_NEAR(kUp.y, 0.0f, 1e-5f);
    EXPECT_NEAR(kUp.z, 1.0f, 1e-5f);
    // Orientation: a right-handed orthonormal frame with the normalised direction as one axis.
    for (const NiPoint3& kDir :
         {NiPoint3(0.0f, 0.0f, 2.0f), NiPoint3(3.0f, -4.0f, 0.0f), NiPoint3(1.0f, 2.0f, 2.0f)}) {
        // The first direction is straight up, the case in which a frame built from a fixed up
        // vector would break down. The stored direction keeps the length it was given, while the
        // frame uses the unit vector: (1, 2, 2) has length 3 and becomes (1/3, 2/3, 2/3).
        spEffect->SetOrientation(kDir);
        EXPECT_EQ(spEffect->GetDirection(), kDir);
        const NiMatrix3& kFrame = spEffect->GetPlacementNode()->GetRotate();
        NiPoint3 kUnit = kDir;
        kUnit.Normalize();
        bool bAlong = false;
        // The test leaves open which column carries the direction, and accepts any of the three.
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            const NiPoint3 kCol = kFrame.GetCol(uiCol);
            EXPECT_NEAR(kCol.Length(), 1.0f, 1e-5f);
            // The remainder pairs the columns 0-1, 1-2 and 2-0, so each pair is checked once.
            EXPECT_NEAR(kCol.Dot(kFrame.GetCol((uiCol + 1) % 3)), 0.0f, 1e-5f);
            bAlong = bAlong || (kCol - kUnit).Length() < 1e-5f;
        }
        EXPECT_TRUE(bAlong) << kDir.x << " " << kDir.y << " " << kDir.z;
        // This product is the determinant: 1 for a right-handed frame and -1 for a mirrored one,
        // which the length and angle checks would let pass.
        EXPECT_NEAR(NiPoint3::Cross(kFrame.GetCol(0), kFrame.GetCol(1)).Dot(kFrame.GetCol(2)), 1.0f,
                    1e-5f);
    }

    // A new root: null is ignored; otherwise its controllers are collected.
    spEffect->SetModel(nullptr);
    NiNode* pkOldRoot = spEffect->GetModel();
    EXPECT_NE(pkOldRoot, nullptr);
    NiNodePtr spRoot = Model({SpanNode(0.0f, 2.5f)});
    // This replaces the root itself and not the child of the placement node. The controllers are
    // collected again, so the set goes from empty to one controller ending at 2.5.
    spEffect->SetModel(spRoot);
    EXPECT_EQ(spEffect->GetModel(), spRoot);
    EXPECT_EQ(spEffect->GetControllerSet().GetEndTime(), 2.5f);
    EXPECT_EQ(spEffect->GetControllerSet().GetCount(), 1.0f);
}

TEST_F(EffectBaseTest, ACloneIsAPlainEffectWithACopyOfTheRootAndTheDuration) {
    NiNodePtr spModel = Model({SpanNode(0.0f, 2.0f)});
    spModel->SetName("Spark");
    // Built as the derived type on purpose, so that the type of the copy shows whether cloning
    // keeps it.
    AttachEff* pkAttached = new AttachEff(spModel, false, nullptr);
    // From here the counted pointer keeps the effect alive; pkAttached is only a view of the same
    // object.
    EffectPtr spOriginal = pkAttached;
    pkAttached->SetDuration(3.0f);
    EffectPtr spCopy = spOriginal->Clone();
    ASSERT_NE(static_cast<Effect*>(spCopy), nullptr);
    EXPECT_EQ(spCopy->GetTypeRecord(), Effect::GetStaticTypeRecord()) << "always the base";
    EXPECT_EQ(spCopy->GetDuration(), 3.0f);
    NiNode* pkRoot = spCopy->GetModel();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_NE(pkRoot, spOriginal->GetModel());
    // The two children are the placement and the auxiliary node, the same layout a newly built
    // effect has, so the copy is not wrapped in a second root.
    ASSERT_EQ(pkRoot->GetChildCount(), 2u) << "a copy of the original's root";
    NiNode* pkPlacement = NiDynamicCast<NiNode>(pkRoot->GetAt(0));
    ASSERT_NE(pkPlacement, nullptr);
    ASSERT_EQ(pkPlacement->GetChildCount(), 1u);
    // The model below the placement node is copied as well; sharing it would let one effect's
    // animation change the other.
    EXPECT_NE(pkPlacement->GetAt(0), spModel);
    // The fixture switches clone naming off, so the name can only survive because Clone asks for
    // names itself.
    EXPECT_STREQ(pkPlacement->GetAt(0)->GetName(), "Spark") << "named as the original";
    EXPECT_EQ(spCopy->GetControllerSet().GetCount(), 1.0f) << "collected from the copy";
    // The span comes through the copied controller, so the copy would end by time like the
    // original.
    EXPECT_EQ(spCopy->GetControllerSet().GetEndTime(), 2.0f);
    EXPECT_EQ(spCopy->GetOwner(), nullptr);
}

} // namespace
