// The actions of a character on the written Fighter: emotes with and without linked rows and
// their follow-ups, the named action records chosen by the weapon shown, gathering with its
// stowed weapons, and the idle fall-back.

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The emote rows: 3 plain, 4 linked to the sit-down 5 (whose follow-up is the seated idle), 6
// linked to a row that does not exist.
constexpr std::uint16_t kWave = 3;
constexpr std::uint16_t kSeatedEmote = 4;
constexpr std::uint16_t kSitDown = 5;
constexpr std::uint16_t kBrokenLink = 6;
// Several numbers below serve both an emote row and an action record: 801200 is the wave and the
// hoe's gather, 906020 the sit-down and the producing, 102000 the seated idle and the restart
// pose. A target code alone therefore does not tell which path started it; the tests also look at
// the action id or the record.
constexpr std::uint32_t kWaveSequence = 801200;
constexpr std::uint32_t kSeatedEmoteSequence = 802100;
constexpr std::uint32_t kSitDownSequence = 906020;
constexpr std::uint32_t kSeatedIdle = 102000;
constexpr std::uint32_t kFighterIdle = 101010;
constexpr std::uint32_t kFighterWalk = 201010;

// The items: weapons, costumes and two gathering tools (weapon type 15).
constexpr std::uint16_t kSword = 8001;
constexpr std::uint16_t kShield = 8002;
constexpr std::uint16_t kSwordCostume = 8003;
constexpr std::uint16_t kShieldCostume = 8004;
constexpr std::uint16_t kHoe = 8005;
constexpr std::uint16_t kAxe = 8006;

// The records of the Fighter's action file, by sequence.
constexpr std::uint32_t kCollectHoe = 801200;
constexpr std::uint32_t kCollectBare = 802100;
// The same sequence as the bare-handed gather. What sets the two apart in the tests is the kind of
// the record kept, which IsCollecting reports, not the animation.
constexpr std::uint32_t kBirdIdle = 802100;
constexpr std::uint32_t kFlagSequence = 906030;
constexpr std::uint32_t kProduceSequence = 906020;
constexpr std::uint32_t kRestartSequence = 102000;
constexpr std::uint32_t kRunSequence = 202010;
constexpr std::uint32_t kStunSequence = 303000;
// The abnormal state whose action is "Stun".
constexpr std::uint16_t kStunState = 90;
// The transformation's "bird_idle".
constexpr std::uint32_t kMobBirdIdle = 801100;

// The NPC drawn from a player model and its view record.
constexpr std::uint16_t kDressedNpc = 610;
// Written as 16 bits into the mob's view row and as 32 bits into the NPC record it keys, so the
// value has to fit in 16 bits.
constexpr std::uint32_t kNpcView = 33;
constexpr std::uint16_t kGatherMob = 611;

// Builds one 120-byte row by byte offset: the link takes bytes 65 and 66, the sequence 105 to 108
// and the follow-up 109 to 112. A link of 0xFFFF means no linked row, and a follow-up of 0 means
// the action ends in idle.
Row ActionViewRow(std::uint16_t usId, std::uint16_t usLink, std::uint32_t uiSequence,
                  std::uint32_t uiFollowUp) {
    Row kRow(120, 0);
    // Only the low byte of the id is written, so the ids used here must stay below 256.
    kRow[0] = static_cast<std::uint8_t>(usId);
    PutU16(kRow, 65, usLink);
    PutU32(kRow, 105, uiSequence);
    PutU32(kRow, 109, uiFollowUp);
    return kRow;
}

// The kind is what PlayActionByName searches for, such as "ActionCollect"; the name is the
// record's own label, which matters when it begins with '&'. Records may share a kind and differ
// in the weapon mask.
ActionRecordSpec Record(const std::string& kName, const std::string& kKind,
                        std::uint32_t uiWeaponMask, std::uint32_t uiSequence) {
    ActionRecordSpec kRecord;
    kRecord.name = kName;
    kRecord.kind = kKind;
    kRecord.weaponMask = uiWeaponMask;
    kRecord.sequenceId = uiSequence;
    return kRecord;
}

// A character that counts what the idle playback is asked.
class ActionChar : public Char {
public:
    // Counts first and then runs the real method, so the character behaves as a plain Char while
    // the tests can tell how often idle was asked for.
    bool ResumeIdle() override {
        m_uiResumes++;
        return Char::ResumeIdle();
    }
    bool PlayRandomIdle(float fTime) override {
        m_uiRandomIdles++;
        return Char::PlayRandomIdle(fTime);
    }
    // The counters are not reset within a test. Tests either rely on the fresh fixture, which
    // starts them at 0, or compare with a value taken just before the step.
    std::uint32_t m_uiResumes = 0;
    std::uint32_t m_uiRandomIdles = 0;
};

// A world whose current map has a kind.
class MapKindWorld : public CharWorldHooks {
public:
    // Answers true whatever the kind, so a test steers the result through m_ucKind alone.
    bool GetCurrentMapKind(std::uint8_t& rucKind) override {
        rucKind = m_ucKind;
        return true;
    }
    std::uint8_t m_ucKind = 0;
};

// The MiniHouse answers of the player's character: whether the map is a MiniHouse, what the
// seat's emotion row and the seat's leaving answer, and what was asked.
class SeatHooks : public MainCharHooks {
public:
    bool IsMiniHouseMap() override { return m_bMiniHouse; }
    bool PlayMiniHouseEmotion(Char& /*kChar*/, std::uint16_t usActionId) override {
        // The id is noted before the answer is given, so a refused emotion would be counted as
        // asked too.
        m_kEmotions.push_back(usActionId);
        return m_bEmotionPlays;
    }
    bool LeaveMiniHouseSeat() override {
        m_uiLeaves++;
        return m_bLeaveSent;
    }
    void SendRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                     const std::uint8_t* /*pucBody*/, std::uint32_t uiLength) override {
        // Keeps the department, the command and the length; the body is ignored, so a test can
        // check that it is empty only through the length.
        m_kRequests.push_back({uiDepartment, uiCommand, uiLength});
    }
    bool m_bMiniHouse = false;
    bool m_bEmotionPlays = true;
    bool m_bLeaveSent = true;
    std::vector<std::uint16_t> m_kEmotions;
    std::uint32_t m_uiLeaves = 0;
    std::vector<std::array<std::uint32_t, 3>> m_kRequests;
};

// SetUp prepares the files and tables but leaves the character without an animator; a test that
// needs one calls Build first. From then on m_fNow is the one clock for the animator, the model
// and the character, and it only moves forward, through Settle.
class CharActionTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        std::string kError;
        // The order counts: the hoe's record stands before the bare one, and a monster, whose
        // weapon is not tested, is expected to get the first record of the kind. The masks cover
        // three situations: 0x800 for the hoe, 0 for bare hands and kAnyWeapon for no condition.
        ASSERT_TRUE(WriteActionFile(
            m_kFolder.Path(), "Fighter-M",
            {Record("Collect_Hoe", "ActionCollect", 0x800, kCollectHoe),
             Record("Collect_Bare", "ActionCollect", 0, kCollectBare),
             Record("Bird", "bird_idle", ActionRecord::kAnyWeapon, kBirdIdle),
             Record("&Flag", "ActionFlag", ActionRecord::kAnyWeapon, kFlagSequence),
             Record("Produce", "ActionProduct", 0x800, kProduceSequence),
             Record("Restart", "Restart", ActionRecord::kAnyWeapon, kRestartSequence),
             Record("RunBow", "Run_Bow", ActionRecord::kAnyWeapon, kRunSequence),
             Record("Stunned", "Stun", ActionRecord::kAnyWeapon, kStunSequence)},
            kError))
            << kError;
        // The same kind as in the Fighter's file but another sequence, 801100 instead of 802100,
        // so the sequence played shows which of the two files was searched.
        ASSERT_TRUE(WriteActionFile(m_kFolder.Path(), "Bird",
                                    {Record("Bird", "bird_idle", 0, kMobBirdIdle)}, kError))
            << kError;
        m_pkFighterFile = LoadActionFile("Fighter-M");
        m_pkBirdFile = LoadActionFile("Bird");
        ASSERT_NE(m_pkFighterFile, nullptr);
        ASSERT_NE(m_pkBirdFile, nullptr);
        // Row 6 links to 42, which no row has, yet names the valid wave sequence. If the link were
        // ignored the wave would play, and the test would notice.
        Load<ActionViewInfoHolder>({ActionViewRow(kWave, 0xFFFF, kWaveSequence, 0),
                                    ActionViewRow(kSeatedEmote, kSitDown, kSeatedEmoteSequence, 0),
                                    ActionViewRow(kSitDown, 0xFFFF, kSitDownSequence, kSeatedIdle),
                                    ActionViewRow(kBrokenLink, 42, kWaveSequence, 0)});
        LoadGear();
    }

    // The holders are shared by the whole process, so rows left here would reach the next test.
    // The mob, NPC and view holders are released even after tests that never loaded them, which
    // ReleaseInstance has to accept.
    void TearDown() override {
        // The world installed by a test is a local of its body and is gone by now, so the global
        // pointer is cleared before anything else.
        SetCharWorldHooks(nullptr);
        m_kChar.m_kLook.ClearBindings();
        ActionViewInfoHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        NPCViewInfoHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    // LoadGear
    //   The weapons, the costumes and the tools with their models.
    void LoadGear() {
        // The position in the third column is the number in the stow's field names: the sword at
        // 12 ends up in m_usItem12, the shield at 10 in m_usItem10 and the costumes at 13 and 11.
        // The hoe and the axe agree in everything but id and name, so only these can tell them
        // apart.
        const struct {
            std::uint16_t usId;
            std::uint32_t uiClass;
            std::uint32_t uiPosition;
            std::uint32_t uiType;
            const char* pcName;
        } akGear[] = {
            {kSword, 5, 12, 3, "Sword"},
            {kShield, 6, 10, 30, "Shield"},
            {kSwordCostume, 26, 13, 3, "Fancy"},
            {kShieldCostume, 26, 11, 30, "Veil"},
            {kHoe, 5, 12, 15, "Hoe"},
            {kAxe, 5, 12, 15, "Axe"},
        };
        std::vector<Row> kInfo;
        std::vector<Row> kViews;
        for (const auto& kGear : akGear) {
            ItemSpec kSpec{kGear.usId, kGear.uiClass, kGear.uiPosition};
            kSpec.weaponType = kGear.uiType;
            Row kRow = looktest::ItemInfoRow(kSpec);
            // The index name, which the tools' weapon masks read.
            PutText(kRow, 2, std::string(32, '\0'));
            // The zeros written just before clear the 32-byte field, so a short name such as "Hoe"
            // is not followed by remains of the text that ItemInfoRow left.
            PutText(kRow, 2, kGear.pcName);
            kInfo.push_back(kRow);
            looktest::ViewSpec kView{kGear.usId};
            kView.name = kGear.pcName;
            kView.model = kGear.pcName;
            kViews.push_back(looktest::ItemViewRow(kView));
            std::string kError;
            ASSERT_TRUE(
                WriteItemModel(m_kFolder.Path(), "", kGear.pcName, std::string(), false, 0, kError))
                << kError;
        }
        Load<ItemInfoHolder>(kInfo);
        Load<ItemViewInfoHolder>(kViews);
    }

    // Build
    //   The Fighter assembled on the character, with the action file on its first slot.
    void Build() {
        // Assemble also provides m_spActor and m_spCharRoot, so it has to come before the lines
        // that hand the actor to the character and its slot.
        ASSERT_NE(Assemble(m_kChar.m_kLook, 1, 1), nullptr);
        m_kChar.m_spActorManager = m_spActor;
        m_kChar.m_kActionSlot[0].SetOwner(&m_kChar);
        m_kChar.m_kActionSlot[0].SetActor(m_spActor);
        // The slot borrows the file; the fixture's unique_ptr keeps the ownership.
        m_kChar.m_kActionSlot[0].m_pkActionFile = m_pkFighterFile.get();
    }

    // Settle
    //   The animator and the model run for the seconds in steps of 0.05 from the last time on.
    void Settle(float fSeconds) {
        // The end is fixed before the first step, and each step is added before it is used, so the
        // last one may pass the end by up to 0.05. Half a second makes about ten steps, enough for
        // a blend to finish.
        for (float fEnd = m_fNow + fSeconds; m_fNow < fEnd;) {
            m_fNow += 0.05f;
            m_spActor->Update(m_fNow);
            m_spCharRoot->Update(m_fNow);
            // No update of the character itself runs here, so its clock is set by hand. Start
            // times and offsets are computed from it, and the tests compare them with m_fNow.
            m_kChar.m_fLastUpdateTime = m_fNow;
        }
    }

    // Hold
    //   The sequence plays and the animator shows it.
    void Hold(std::uint32_t uiSequence) {
        // A sequence just started is only the animator's target; it becomes the current code once
        // the blend is over. The half second makes sure that a test begins in the settled pose and
        // not inside a transition.
        ASSERT_TRUE(m_kChar.PlaySequence(uiSequence, false, false));
        Settle(0.5f);
        ASSERT_EQ(m_spActor->GetCurCode(), uiSequence);
    }

    // Wear
    //   The weapon in the look's record (what the weapon mask reads).
    void Wear(std::uint16_t usWeapon) { m_kChar.m_kLook.m_kEquipLook.SetId(LOOK_WEAPON, usWeapon); }

    // LoadDressedNpc
    //   The NPC whose view row names an "NPCViewInfo.brn" record, and a gather object.
    void LoadDressedNpc() {
        Row kMob(120, 0);
        PutU16(kMob, 0, kDressedNpc);
        // This byte marks the row as an NPC; the gather object's row leaves it at 0 and differs by
        // the value at byte 99 instead.
        kMob[82] = 1; // NPC
        Row kGather(120, 0);
        PutU16(kGather, 0, kGatherMob);
        PutU32(kGather, 99, 9);
        Load<MobInfoHolder>({kMob, kGather});
        Row kView(182, 0);
        PutU16(kView, 0, kDressedNpc);
        // The chain to the player model: mob 610 finds this view row by its id, the field gives
        // 33, and the NPC record below is keyed by 33. The gather object gets no view row and so
        // has no such chain.
        PutU16(kView, 174, static_cast<std::uint16_t>(kNpcView));
        Load<MobViewInfoHolder>({kView});
        Row kNpc(700, 0);
        PutU32(kNpc, 0, kNpcView);
        Load<NPCViewInfoHolder>({kNpc});
    }

    ActionChar m_kChar;
    std::unique_ptr<ActionFile> m_pkFighterFile;
    std::unique_ptr<ActionFile> m_pkBirdFile;
    float m_fNow = 0.0f;
};

} // namespace

// DoAction looks up the row, follows its link and decides from the pose shown. Emote 4 links to
// row 5, whose follow-up is 102000. From the idle 101010 the character is not in that pose, so row
// 5 starts with 906020; when 102000 is already shown, emote 4 starts with its own 802100.
TEST_F(CharActionTest, EmotesStartFromTheLinkedPoseUnlessItIsHeld) {
    struct Case {
        const char* pcName;
        std::uint32_t uiPrimary;
        std::int32_t iLayer;
        std::uint32_t uiActionState;
        bool bJumping;
        std::uint16_t usEmote;
        bool bStarts;
        std::uint16_t usActionId;
        std::uint32_t uiSequence;
    };
    // Each refusal differs from an accepted case in one condition, so a failure points at the rule
    // that broke. In the layer case the primary is still the idle, yet the walk above it is enough
    // to refuse.
    const Case akCases[] = {
        {"an emote without a linked row starts at once", kFighterIdle, Char::kNoSequence, 0, false,
         kWave, true, kWave, kWaveSequence},
        {"a linked emote plays the linked pose first", kFighterIdle, Char::kNoSequence, 0, false,
         kSeatedEmote, true, kSitDown, kSitDownSequence},
        {"a character holding the linked pose plays the emote", kSeatedIdle, Char::kNoSequence, 0,
         false, kSeatedEmote, true, kSeatedEmote, kSeatedEmoteSequence},
        {"emotes start from the pose family too", 801100, Char::kNoSequence, 0, false, kWave, true,
         kWave, kWaveSequence},
        {"not while walking", kFighterWalk, Char::kNoSequence, 0, false, kWave, false,
         Char::kNoAction, 0},
        {"the layer counts", kFighterIdle, static_cast<std::int32_t>(kFighterWalk), 0, false, kWave,
         false, Char::kNoAction, 0},
        {"not after a cancel", kFighterIdle, Char::kNoSequence, 4, false, kWave, false,
         Char::kNoAction, 0},
        {"not during a jump", kFighterIdle, Char::kNoSequence, 0, true, kWave, false,
         Char::kNoAction, 0},
        {"an id without a row", kFighterIdle, Char::kNoSequence, 0, false, 42, false,
         Char::kNoAction, 0},
        {"a linked row that does not exist", kFighterIdle, Char::kNoSequence, 0, false, kBrokenLink,
         false, Char::kNoAction, 0},
    };
    Build();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Takes away what the last case left, an action or a layer, before the next pose is
        // played; otherwise a started emote would decide the following case.
        m_kChar.ResetAction();
        m_kChar.m_iOverrideSequenceId = Char::kNoSequence;
        Hold(kCase.uiPrimary);
        // The layer, the action state and the jump are written straight into the fields, and only
        // after Hold, so that the pose itself starts without any of them.
        m_kChar.m_iOverrideSequenceId = kCase.iLayer;
        m_kChar.m_uiActionState = kCase.uiActionState;
        m_kChar.m_kJump.m_uiPhase = kCase.bJumping ? 1 : 0;
        // A speed no start would leave behind: a started action sets 1.0, and a refused one must
        // leave 0.25 untouched.
        m_kChar.SetAnimSpeed(0.25f);

        EXPECT_EQ(m_kChar.DoAction(kCase.usEmote), kCase.bStarts);
        EXPECT_EQ(m_kChar.GetActionId(), kCase.usActionId);
        // ResetAction at the top of the loop is not relied on to end the jump, so the phase is put
        // back here.
        m_kChar.m_kJump.m_uiPhase = 0;
        if (kCase.bStarts) {
            EXPECT_EQ(m_kChar.GetActionState(), 1u);
            EXPECT_EQ(m_kChar.m_uiActionSequence, kCase.uiSequence);
            // No time passes after DoAction, so the new sequence is the target and not yet the
            // current code.
            EXPECT_EQ(m_spActor->GetTargetCode(), kCase.uiSequence);
            EXPECT_EQ(m_kChar.m_fAnimSpeed, 1.0f);
        } else {
            EXPECT_EQ(m_kChar.m_uiActionSequence, 0u);
            EXPECT_EQ(m_spActor->GetTargetCode(), kCase.uiPrimary) << "the animation stays";
            EXPECT_EQ(m_kChar.m_fAnimSpeed, 0.25f);
        }
    }
}

// State 4, which stops emotes for a plain Char, is the seated state for the player's character.
// There DoAction skips the test of the pose family, and on a MiniHouse map it passes the emote to
// the hook instead of playing it.
TEST_F(CharActionTest, ThePlayerSeatedPlaysEmotesOrLetsTheMiniHouseSeatDecide) {
    struct Case {
        const char* pcName;
        bool bMiniHouse;
        std::uint32_t uiActionState;
        bool bJumping;
        bool bStarts;                // what DoAction answers
        std::uint32_t uiSequence;    // what the character then plays (0: nothing new)
        std::size_t uiEmotionsAsked; // of the MiniHouse seat
    };
    // All cases walk, which the family rule refuses, so an accepted emote can only come from the
    // seat. In the second case DoAction answers true though the character plays nothing: the hook
    // took the emote, so the sequence stays 0 and the walk goes on.
    const Case akCases[] = {
        {"seated off a MiniHouse, whatever the family", false, 4, false, true, kWaveSequence, 0},
        {"seated in a MiniHouse, the seat's row plays", true, 4, false, true, 0, 1},
        {"seated, not while jumping", false, 4, true, false, 0, 0},
        {"standing in a MiniHouse keeps the family rule", true, 0, false, false, 0, 0},
    };
    SeatHooks kHooks;
    // The hooks are global, so the former ones are kept and put back at the end, before kHooks
    // goes out of scope.
    MainCharHooks* pkBefore = SetMainCharHooks(&kHooks);
    MainChar kPlayer;
    // The same wiring as Build, repeated because Build only serves the fixture's m_kChar.
    ASSERT_NE(Assemble(kPlayer.m_kLook, 1, 1), nullptr);
    kPlayer.m_spActorManager = m_spActor;
    kPlayer.m_kActionSlot[0].SetOwner(&kPlayer);
    kPlayer.m_kActionSlot[0].SetActor(m_spActor);
    kPlayer.m_kActionSlot[0].m_pkActionFile = m_pkFighterFile.get();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        kHooks.m_bMiniHouse = kCase.bMiniHouse;
        kHooks.m_kEmotions.clear();
        // Walking: outside the emote families.
        ASSERT_TRUE(kPlayer.PlaySequence(kFighterWalk, false, false));
        Settle(0.5f);
        kPlayer.m_uiActionState = kCase.uiActionState;
        // Cleared so that the sequence of an earlier case is not taken for one that this case
        // started.
        kPlayer.m_uiActionSequence = 0;
        kPlayer.m_kJump.m_uiPhase = kCase.bJumping ? 1 : 0;

        EXPECT_EQ(kPlayer.DoAction(kWave), kCase.bStarts);
        kPlayer.m_kJump.m_uiPhase = 0;
        EXPECT_EQ(kHooks.m_kEmotions.size(), kCase.uiEmotionsAsked);
        EXPECT_EQ(kPlayer.m_uiActionSequence, kCase.uiSequence);
        EXPECT_EQ(m_spActor->GetTargetCode(),
                  kCase.uiSequence != 0 ? kCase.uiSequence : kFighterWalk);
    }

    // Leaving the seat: the MiniHouse request follows only when the seat's leaving was sent.
    for (bool bSent : {true, false}) {
        SCOPED_TRACE(bSent);
        kHooks.m_bLeaveSent = bSent;
        kHooks.m_uiLeaves = 0;
        kHooks.m_kRequests.clear();
        // The last case left the map a MiniHouse, so this reset out of state 4 asks the hook to
        // leave the seat.
        kPlayer.m_uiActionState = 4;
        kPlayer.ResetAction();
        EXPECT_EQ(kHooks.m_uiLeaves, 1u);
        ASSERT_EQ(kHooks.m_kRequests.size(), bSent ? 1u : 0u);
        if (bSent) {
            // Department 35, command 101 and a length of 0: the request carries no body.
            EXPECT_EQ(kHooks.m_kRequests[0], (std::array<std::uint32_t, 3>{35, 101, 0}));
        }
        // The character's own state is cleared whether or not the leaving was sent; only the
        // request depends on the answer.
        EXPECT_EQ(kPlayer.GetActionState(), 0u);
        EXPECT_EQ(kPlayer.GetActionId(), Char::kNoAction);
    }
    // TearDown clears the bindings of m_kChar only, so this local character has to let go of its
    // own look.
    kPlayer.m_kLook.ClearBindings();
    SetMainCharHooks(pkBefore);
}

// Build is not called, so there is no actor. Every entry point has to refuse without touching the
// state.
TEST_F(CharActionTest, WithoutAnAnimatorNoActionStarts) {
    // The idle is set by hand so that the pose family would allow the emote, which leaves the
    // missing animator as the reason for the refusal.
    m_kChar.m_iSequenceId = static_cast<std::int32_t>(kFighterIdle);
    EXPECT_FALSE(m_kChar.DoAction(kWave));
    EXPECT_FALSE(m_kChar.StartActionSequence(kWaveSequence));
    EXPECT_EQ(m_kChar.GetActionState(), 0u);
    EXPECT_FALSE(m_kChar.PlayActionLoop(0.5f));
    EXPECT_EQ(m_kChar.GetActionEndTime(), FLT_MAX);
    EXPECT_FALSE(m_kChar.PlayPlainSequence(kFighterIdle));
    EXPECT_FALSE(m_kChar.PlayActionByName("bird_idle"));
    m_kChar.CancelAction();
    // After a cancel the answer is -FLT_MAX even without an animator, so the cancelled state is
    // considered before the missing actor.
    EXPECT_EQ(m_kChar.GetActionEndTime(), -FLT_MAX);
}

// UpdateAction has to be called for an action to go on; time alone changes nothing. It answers
// true when it moves to the follow-up or ends the action, and false while the action plays, when
// there is none, or when a jump breaks it off.
TEST_F(CharActionTest, AnActionGoesOnWithItsFollowUpOrEndsInIdle) {
    Build();
    NiNode* pkWeapon = m_kChar.m_kLook.GetSlotNode(SLOT_WEAPON);
    NiNode* pkShield = m_kChar.m_kLook.GetSlotNode(SLOT_SHIELD);
    ASSERT_NE(pkWeapon, nullptr);
    ASSERT_NE(pkShield, nullptr);

    // The sit-down goes on with the seated idle, which holds while the emote is kept.
    Hold(kFighterIdle);
    // Row 5 is asked for directly. It has no link, so it starts at once, and its follow-up 102000
    // is what the later call moves on to.
    ASSERT_TRUE(m_kChar.DoAction(kSitDown));
    EXPECT_FALSE(m_kChar.UpdateAction()) << "the sit-down has only begun";
    EXPECT_TRUE(pkWeapon->GetAppCulled()) << "no weapon while acting";
    EXPECT_TRUE(pkShield->GetAppCulled());
    // Long enough for the sit-down to play out, so the next UpdateAction finds it finished.
    Settle(1.5f);
    EXPECT_TRUE(m_kChar.UpdateAction());
    EXPECT_EQ(m_kChar.GetActionState(), 3u);
    // The field still holds row 5, while GetActionId answers kNoAction for the follow-up. The two
    // are not interchangeable once state 3 is reached.
    EXPECT_EQ(m_kChar.m_usActionId, kSitDown);
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction) << "no row is keyed by the seated idle";
    EXPECT_EQ(m_kChar.m_uiActionSequence, kSeatedIdle);
    EXPECT_EQ(m_spActor->GetTargetCode(), kSeatedIdle);
    // A follow-up takes the place of the return to idle, so ResumeIdle must not have been called.
    EXPECT_EQ(m_kChar.m_uiResumes, 0u);

    // The wave has no follow-up: it ends and the character resumes idle.
    m_kChar.ResetAction();
    Hold(kFighterIdle);
    ASSERT_TRUE(m_kChar.DoAction(kWave));
    // After half a second the wave is still playing and the state stays 1; the further second
    // below brings it past its end.
    Settle(0.5f);
    EXPECT_FALSE(m_kChar.UpdateAction());
    EXPECT_EQ(m_kChar.GetActionState(), 1u);
    Settle(1.0f);
    EXPECT_TRUE(m_kChar.UpdateAction());
    EXPECT_EQ(m_kChar.GetActionState(), 0u);
    EXPECT_EQ(m_kChar.GetActionId(), Char::kNoAction);
    EXPECT_EQ(m_kChar.m_uiActionSequence, 0u);
    EXPECT_EQ(m_kChar.m_uiResumes, 1u);
    EXPECT_FALSE(m_kChar.UpdateAction()) << "nothing more to end";
    EXPECT_FALSE(pkWeapon->GetAppCulled()) << "the weapon is back";
    EXPECT_FALSE(pkShield->GetAppCulled());

    // A jump resets the action.
    Hold(kFighterIdle);
    ASSERT_TRUE(m_kChar.DoAction(kWave));
    m_kChar.m_kJump.m_uiPhase = 1;
    // False does not mean that the action is still running here: the call has reset it, and
    // ResumeIdle is not counted on.
    EXPECT_FALSE(m_kChar.UpdateAction());
    EXPECT_EQ(m_kChar.GetActionState(), 0u);
    m_kChar.m_kJump.m_uiPhase = 0;
}

// GetActionEndTime is more than a getter. Once the animator shows the action's sequence, it
// answers that sequence's last time, moves the state from 1 to 2 and sets the speed to 0, which
// freezes the pose.
TEST_F(CharActionTest, ALoopedActionHoldsItsPose) {
    Build();
    Hold(kFighterIdle);
    ASSERT_TRUE(m_kChar.DoAction(kWave));
    // The wave is only the target at this point, so the query answers -FLT_MAX and leaves the
    // state at 1.
    EXPECT_EQ(m_kChar.GetActionEndTime(), -FLT_MAX) << "the animator still shows the idle";
    EXPECT_EQ(m_kChar.GetActionState(), 1u);
    Settle(1.0f);
    NiControllerSequence* pkWave = m_kChar.GetSequence(kWaveSequence);
    ASSERT_NE(pkWave, nullptr);
    // This call has to come before the checks of state and speed below, since it is what changes
    // them.
    EXPECT_EQ(m_kChar.GetActionEndTime(), pkWave->GetLastTime());
    EXPECT_EQ(m_kChar.GetActionState(), 2u);
    EXPECT_EQ(m_kChar.m_fAnimSpeed, 0.0f);

    EXPECT_TRUE(m_kChar.PlayActionLoop(0.4f));
    EXPECT_EQ(m_kChar.GetActionState(), 2u);
    EXPECT_EQ(m_kChar.m_fAnimSpeed, 0.0f);
    // The offset is what added to the clock gives the wanted time. With the clock at about 1.5, it
    // is 0.4 - 1.5 = -1.1, and 1.5 - 1.1 is 0.4 again.
    EXPECT_FLOAT_EQ(pkWave->GetOffset(), 0.4f - m_fNow) << "at the last update it shows 0.4";

    m_kChar.BeginAction();
    EXPECT_EQ(m_kChar.GetActionState(), 1u);
    EXPECT_EQ(m_kChar.m_fAnimSpeed, 1.0f);
    m_kChar.m_uiActionState = 3;
    m_kChar.BeginAction();
    EXPECT_EQ(m_kChar.GetActionState(), 3u) << "an ending action stays ending";
    m_kChar.CancelAction();
    // Written by hand after the cancel, so that the 0 found below proves that BeginAction did the
    // reset.
    m_kChar.m_uiActionSequence = kWaveSequence;
    m_kChar.BeginAction();
    EXPECT_EQ(m_kChar.GetActionState(), 1u);
    EXPECT_EQ(m_kChar.m_uiActionSequence, 0u) << "a cancelled action is reset first";
}

// A player must satisfy the record's weapon mask, and so must an NPC drawn from a player model;
// other characters take the first record of the kind. The Is... queries depend on the record kept,
// so after a refusal all of them answer false.
TEST_F(CharActionTest, NamedRecordsFollowTheWeaponShown) {
    struct Case {
        const char* pcName;
        bool bPlayer;
        bool bDressedNpc;
        std::uint16_t usWeapon;
        const char* pcAction;
        bool bPlays;
        std::uint32_t uiSequence;
        bool bCollecting;
        bool bProducing;
        bool bFlag;
        bool bRestart;
        bool bRun;
    };
    // The hoe and the axe have the same weapon type, 15, but 0x800 admits only the hoe, so the
    // mask does not go by the type. The bare record's mask 0 is no wildcard: it fits empty hands
    // and refuses the axe.
    const Case akCases[] = {
        {"bare hands gather with the bare record", true, false, EquipLook::kNoItem, "ActionCollect",
         true, kCollectBare, true, false, false, false, false},
        {"a hoe gathers with the hoe's record", true, false, kHoe, "ActionCollect", true,
         kCollectHoe, true, false, false, false, false},
        {"an axe fits neither record", true, false, kAxe, "ActionCollect", false, 0, false, false,
         false, false, false},
        {"producing needs the hoe", true, false, EquipLook::kNoItem, "ActionProduct", false, 0,
         false, false, false, false, false},
        {"producing with the hoe", true, false, kHoe, "ActionProduct", true, kProduceSequence,
         false, true, false, false, false},
        {"a metamorphosis step", true, false, kAxe, "bird_idle", true, kBirdIdle, false, false,
         false, false, false},
        {"the flag", true, false, kAxe, "ActionFlag", true, kFlagSequence, false, false, true,
         false, false},
        {"the restart pose", true, false, EquipLook::kNoItem, "Restart", true, kRestartSequence,
         false, false, false, true, false},
        {"a run action", true, false, EquipLook::kNoItem, "Run_Bow", true, kRunSequence, false,
         false, false, false, true},
        {"a name no record has", true, false, EquipLook::kNoItem, "Dance", false, 0, false, false,
         false, false, false},
        {"a monster takes the first record of the name", false, false, kAxe, "ActionCollect", true,
         kCollectHoe, true, false, false, false, false},
        {"an NPC drawn from a player model tests the weapon", false, true, kAxe, "ActionCollect",
         false, 0, false, false, false, false, false},
    };
    // Loaded before the loop because the NPC case needs the rows when its mob id is looked up.
    LoadDressedNpc();
    Build();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kChar.m_bIsPlayer = kCase.bPlayer ? 1 : 0;
        m_kChar.SetMobId(kCase.bDressedNpc ? kDressedNpc : 0xFFFF);
        // A mob id in the look takes part in a transformation, which would turn the search to the
        // second slot's file; 0xFFFF keeps the character in its own shape.
        m_kChar.m_kLook.m_usMobId = 0xFFFF;
        Wear(kCase.usWeapon);
        Hold(kFighterIdle);
        // Both flags are raised so that their clearing can be seen. They have to be cleared in the
        // refused cases as well, so this happens whether or not a record is found.
        m_kChar.m_bSkillHit = 1;
        m_kChar.m_kActionSlot[0].m_aucFlags[0] = 1;

        EXPECT_EQ(m_kChar.PlayActionByName(kCase.pcAction), kCase.bPlays);
        EXPECT_EQ(m_kChar.m_bSkillHit, 0) << "the skill-hit flag is cleared";
        EXPECT_EQ(m_kChar.m_kActionSlot[0].m_aucFlags[0], 0) << "and the fired flags";
        const ActionRecord* pkRecord = m_kChar.m_kActionSlot[0].m_pkActionRecord;
        EXPECT_EQ(m_kChar.HasActionRecord(), kCase.bPlays);
        if (kCase.bPlays) {
            ASSERT_NE(pkRecord, nullptr);
            EXPECT_EQ(pkRecord->uiSequenceId, kCase.uiSequence);
            EXPECT_EQ(m_spActor->GetTargetCode(), kCase.uiSequence);
            EXPECT_EQ(m_kChar.m_iSequenceId, static_cast<std::int32_t>(kCase.uiSequence));
            // An exact comparison of floats works here because the start time is taken from the
            // character's clock, which Settle set to this same value.
            EXPECT_EQ(m_kChar.m_kActionSlot[0].m_fStartTime, m_fNow) << "restarted now";
        } else {
            EXPECT_EQ(m_spActor->GetTargetCode(), kFighterIdle) << "the animation stays";
        }
        EXPECT_EQ(m_kChar.IsCollecting(), kCase.bCollecting);
        EXPECT_EQ(m_kChar.IsProducing(), kCase.bProducing);
        EXPECT_EQ(m_kChar.IsFlagAction(), kCase.bFlag);
        EXPECT_EQ(m_kChar.IsRestartAction(), kCase.bRestart);
        EXPECT_EQ(m_kChar.IsRunAction(), kCase.bRun);
    }
}

TEST_F(CharActionTest, NamedRecordsPlayLoopedLayeredOrNotAtAll) {
    Build();
    NiControllerSequence* pkCollect = m_kChar.GetSequence(kCollectBare);
    ASSERT_NE(pkCollect, nullptr);
    // Any type but 0 would do; it makes the change to looping visible.
    pkCollect->SetCycleType(2);
    Hold(kFighterIdle);
    ASSERT_TRUE(m_kChar.PlayActionByName("ActionCollect"));
    EXPECT_EQ(pkCollect->GetCycleType(), 0u) << "gathering loops";

    // A layer over a random idle while standing; none while moving.
    Hold(kFighterIdle);
    // With 2 as the second argument the record goes into the layer, not the primary. As the
    // character stands still, PlayRandomIdle supplies the primary beneath it.
    ASSERT_TRUE(m_kChar.PlayActionByName("Restart", 2));
    EXPECT_EQ(m_kChar.m_uiRandomIdles, 1u);
    EXPECT_EQ(m_kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kRestartSequence));
    EXPECT_TRUE(m_kChar.m_iSequenceId >= 103000 && m_kChar.m_iSequenceId <= 105000)
        << "the primary became one of the random idles, not " << m_kChar.m_iSequenceId;
    EXPECT_TRUE(m_kChar.IsRestartAction());
    // A speed and a target 500 units away keep the character moving through the next call, so its
    // primary is left to the move and no second random idle is drawn.
    m_kChar.SetRunSpeed(100.0f);
    m_kChar.MoveTo(NiPoint3(500.0f, 0.0f, 0.0f), false, NiPoint3::ZERO, true);
    ASSERT_TRUE(m_kChar.IsMoving());
    ASSERT_TRUE(m_kChar.PlayActionByName("Run_Bow", 3));
    EXPECT_EQ(m_kChar.m_uiRandomIdles, 1u) << "a moving character keeps its move";
    EXPECT_EQ(m_kChar.m_iOverrideSequenceId, static_cast<std::int32_t>(kRunSequence));
    m_kChar.StopMover();

    // A record whose name starts with '&' sends the next action through idle first.
    m_kChar.m_iOverrideSequenceId = Char::kNoSequence;
    ASSERT_TRUE(m_kChar.PlayFlagAction());
    // Taken after the flag action has started, so only the resumes caused by the following calls
    // are compared.
    const std::uint32_t uiResumes = m_kChar.m_uiResumes;
    ASSERT_TRUE(m_kChar.PlayActionByName("bird_idle"));
    EXPECT_EQ(m_kChar.m_uiResumes, uiResumes + 1);
    // The record kept is now "Bird", which has no '&', so the same call no longer passes through
    // idle.
    ASSERT_TRUE(m_kChar.PlayActionByName("bird_idle"));
    EXPECT_EQ(m_kChar.m_uiResumes, uiResumes + 1) << "an ordinary record does not";

    // Nothing in house mode; a sequence the actor lacks plays nothing and keeps no record.
    m_kChar.SetState(Char::kHouseStateResting);
    EXPECT_FALSE(m_kChar.PlayActionByName("bird_idle"));
    m_kChar.SetState(Char::kStateStanding);
    // Plays once with success so that there is a record to lose. The next call is refused through
    // m_bAnimStopped and must not leave this record behind.
    ASSERT_TRUE(m_kChar.PlayActionByName("bird_idle"));
    m_kChar.m_bAnimStopped = 1;
    EXPECT_FALSE(m_kChar.PlayActionByName("bird_idle"));
    EXPECT_FALSE(m_kChar.HasActionRecord());
    m_kChar.m_bAnimStopped = 0;

    // A transformed player plays the records of its transformation.
    m_kChar.m_kActionSlot[1].m_pkActionFile = m_pkBirdFile.get();
    m_kChar.m_ucSavedClassId = 1;
    m_kChar.m_kLook.m_usMobId = 77;
    ASSERT_TRUE(m_kChar.IsTransformed());
    ASSERT_TRUE(m_kChar.PlayActionByName("bird_idle"));
    EXPECT_EQ(m_spActor->GetTargetCode(), kMobBirdIdle);
    EXPECT_EQ(m_kChar.m_kActionSlot[0].m_pkActionRecord, &m_pkBirdFile->m_pRecords[0]);
    // The two fields are put back so that the character is no longer transformed when TearDown
    // works on its look.
    m_kChar.m_kLook.m_usMobId = 0xFFFF;
    m_kChar.m_ucSavedClassId = 0;
}

TEST_F(CharActionTest, RecordsOfAFamilyAndPlainSequences) {
    Build();
    // The Fighter's run (200000 + 2000) takes its weapon offset 10: the "Run_Bow" record.
    const ActionRecord* pkRun = m_kChar.FindActionRecord(200000, 2000);
    ASSERT_NE(pkRun, nullptr);
    EXPECT_STREQ(pkRun->acName, "RunBow");
    // The one record in the 300000s is "Stunned" with 303000. The 1000 asked for does not lead to
    // it, and the search answers null instead of a neighbour.
    EXPECT_EQ(m_kChar.FindActionRecord(300000, 1000), nullptr);

    // Leaves a record and, with the next line, a raised flag, so that PlayPlainSequence has
    // something to clear.
    ASSERT_TRUE(m_kChar.PlayRestartAction());
    m_kChar.m_bSkillHit = 1;
    EXPECT_TRUE(m_kChar.PlayPlainSequence(kFighterWalk));
    EXPECT_FALSE(m_kChar.HasActionRecord());
    EXPECT_EQ(m_kChar.m_bSkillHit, 0);
    EXPECT_EQ(m_spActor->GetTargetCode(), kFighterWalk);
}

// StartCollect takes the weapons into the stow, puts the tool in the weapon's place and empties
// the other three; EndGather reverses this and resumes idle. The levels have to survive the round
// trip along with the ids.
TEST_F(CharActionTest, GatheringStowsTheWeaponsAndPutsThemBack) {
    Build();
    ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kSword, 3));
    ASSERT_TRUE(m_kChar.m_kLook.EquipItemId(kShield, 2));
    ASSERT_TRUE(m_kChar.m_kLook.EquipItemById(kSwordCostume));
    ASSERT_TRUE(m_kChar.m_kLook.EquipItemById(kShieldCostume));
    Hold(kFighterIdle);
    // Facing along x with the tree along y, the character is a quarter turn off, so the start has
    // something to turn toward.
    m_kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    Char kTree;
    kTree.SetHandle(77);
    kTree.SetPosition(NiPoint3(0.0f, 100.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    m_kChar.SetAnimSpeed(0.5f);

    // Without a target the start is refused before a gather begins, so the EndGather after it must
    // do nothing at all.
    EXPECT_FALSE(m_kChar.StartCollect(nullptr, kHoe));
    EXPECT_EQ(m_kChar.m_usGatherTarget, Char::kNoHandle);
    m_kChar.EndGather();
    EXPECT_EQ(m_kChar.m_uiResumes, 0u) << "no gather to end";

    // The first gather and a second one while the weapons are still stowed: the stow holds the
    // character's own weapons both times.
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i == 0 ? "first gather" : "second gather");
        // In the second round the hand already holds the hoe. Were the look stowed again, the hoe
        // would replace the sword in the stow, and the sword would be lost at the end.
        ASSERT_TRUE(m_kChar.StartCollect(&kTree, kHoe));
        const CharWeaponStow& kStow = m_kChar.m_kGatherStow;
        EXPECT_EQ(kStow.m_usItem12, kSword);
        EXPECT_EQ(kStow.m_ucLevel12, 3);
        EXPECT_EQ(kStow.m_usItem10, kShield);
        EXPECT_EQ(kStow.m_ucLevel10, 2);
        EXPECT_EQ(kStow.m_usItem13, kSwordCostume);
        EXPECT_EQ(kStow.m_usItem11, kShieldCostume);
        EXPECT_EQ(kStow.m_uiValid, 1u);
        const EquipLook& kLook = m_kChar.m_kLook.m_kEquipLook;
        EXPECT_EQ(kLook.GetId(LOOK_WEAPON), kHoe) << "the tool in hand";
        EXPECT_EQ(kLook.GetId(LOOK_LEFT_HAND), EquipLook::kNoItem);
        EXPECT_EQ(kLook.GetId(LOOK_WEAPON_COSTUME), EquipLook::kNoItem);
        EXPECT_EQ(kLook.GetId(LOOK_LEFT_COSTUME), EquipLook::kNoItem);
        EXPECT_EQ(m_kChar.m_usGatherTarget, 77);
        EXPECT_TRUE(m_kChar.IsCollecting());
        EXPECT_EQ(m_spActor->GetTargetCode(), kCollectHoe) << "the hoe's record";
        EXPECT_EQ(m_kChar.m_fAnimSpeed, 1.0f);
        EXPECT_TRUE(m_kChar.IsTurning()) << "it turns toward the tree";
    }

    m_kChar.EndGather();
    // A reference to the live look, so the checks after the later EndGather read the new state
    // through it.
    const EquipLook& kLook = m_kChar.m_kLook.m_kEquipLook;
    EXPECT_EQ(kLook.GetId(LOOK_WEAPON), kSword);
    EXPECT_EQ(kLook.GetLevel(LOOK_WEAPON), 3);
    EXPECT_EQ(kLook.GetId(LOOK_LEFT_HAND), kShield);
    EXPECT_EQ(kLook.GetLevel(LOOK_LEFT_HAND), 2);
    EXPECT_EQ(kLook.GetId(LOOK_WEAPON_COSTUME), kSwordCostume);
    EXPECT_EQ(kLook.GetId(LOOK_LEFT_COSTUME), kShieldCostume);
    EXPECT_EQ(m_kChar.m_usGatherTarget, Char::kNoHandle);
    EXPECT_EQ(m_kChar.m_kGatherStow.m_usItem12, EquipLook::kNoItem);
    // One resume in all: neither of the two starts counts, nor does the refused one before them.
    EXPECT_EQ(m_kChar.m_uiResumes, 1u);

    // A position the stow clears stays off afterwards.
    ASSERT_TRUE(m_kChar.StartCollect(&kTree, kHoe));
    // The shield is taken out of the stow while it is stowed. EndGather must then leave the left
    // hand empty and still give back the sword.
    m_kChar.m_kGatherStow.m_usItem10 = EquipLook::kNoItem;
    m_kChar.m_kGatherStow.m_abOff[0] = 1;
    m_kChar.EndGather();
    EXPECT_EQ(kLook.GetId(LOOK_WEAPON), kSword);
    EXPECT_EQ(kLook.GetId(LOOK_LEFT_HAND), EquipLook::kNoItem);

    // Producing and the flag play their records at full speed.
    Wear(kHoe);
    m_kChar.SetAnimSpeed(0.5f);
    EXPECT_TRUE(m_kChar.StartProduce());
    EXPECT_TRUE(m_kChar.IsProducing());
    EXPECT_EQ(m_kChar.m_fAnimSpeed, 1.0f);
}

// A walk or a random idle that no longer fits is dropped at once, but an attack has to play out
// first. Even then it stays while an action is queued or running, while a layer of another family
// lies over it, or while an abnormal state asks for it.
TEST_F(CharActionTest, CharactersWhoseSequenceNoLongerFitsGoBackToIdle) {
    struct Case {
        const char* pcName;
        std::uint32_t uiPrimary;
        std::int32_t iLayer;
        float fPlayed;
        const char* pcRecord;
        bool bMoving;
        bool bQueued;
        std::uint32_t uiActionState;
        bool bAbState;
        bool bResumes;
    };
    // The times choose the side: after 0.5 seconds the attack 302000 still plays, after 2.0 it is
    // over. The last two cases differ only in the abnormal state, which is what keeps the stun
    // pose.
    const Case akCases[] = {
        {"a walk while standing", kFighterWalk, Char::kNoSequence, 0.5f, nullptr, false, false, 0,
         false, true},
        {"a random idle", 103000, Char::kNoSequence, 0.5f, nullptr, false, false, 0, false, true},
        {"a random idle under a cast", 104000, 609000, 0.5f, nullptr, false, false, 0, false,
         false},
        {"the standing idle", kFighterIdle, Char::kNoSequence, 2.0f, nullptr, false, false, 0,
         false, false},
        {"the death", 501000, Char::kNoSequence, 2.0f, nullptr, false, false, 0, false, false},
        {"a walk while moving", kFighterWalk, Char::kNoSequence, 0.5f, nullptr, true, false, 0,
         false, false},
        {"a walk while gathering", kFighterWalk, Char::kNoSequence, 0.5f, "ActionCollect", false,
         false, 0, false, false},
        {"a played-out attack", 302000, Char::kNoSequence, 2.0f, nullptr, false, false, 0, false,
         true},
        {"an attack still playing", 302000, Char::kNoSequence, 0.5f, nullptr, false, false, 0,
         false, false},
        {"an attack with a queued action", 302000, Char::kNoSequence, 2.0f, nullptr, false, true, 0,
         false, false},
        {"an attack during an action", 302000, Char::kNoSequence, 2.0f, nullptr, false, false, 1,
         false, false},
        {"an attack under another family's layer", 302000, 609000, 2.0f, nullptr, false, false, 0,
         false, false},
        {"a played-out attack of another kind", kStunSequence, Char::kNoSequence, 2.0f, nullptr,
         false, false, 0, false, true},
        {"the action of an abnormal state", kStunSequence, Char::kNoSequence, 2.0f, nullptr, false,
         false, 0, true, false},
    };
    // The state's view row names the action "Stun".
    const abstatetest::ViewRow kStunView{kStunState, {0, 0, 0}, "Stun", 0, "", "-", 0, 527};
    // The way from the state to the pose: state 90 has a view row naming "Stun", the Fighter's
    // file has a record of that kind, and its sequence is 303000. While the state is on, that
    // sequence counts as wanted.
    ASSERT_TRUE(abstatetest::LoadAbStateTables(m_kFolder, {{kStunState, 1, "-", 260}}, {kStunView},
                                               {{"Root", 0, {0, 0, 0, 0}, 79}}));
    Build();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The record, the layer and the action of the last case would each hold back the
        // fall-back, so all three go before the next sequence starts.
        m_kChar.ClearActionRecord();
        m_kChar.m_iOverrideSequenceId = Char::kNoSequence;
        m_kChar.ResetAction();
        ASSERT_TRUE(m_kChar.PlaySequence(kCase.uiPrimary, false, false));
        Settle(kCase.fPlayed);
        m_kChar.m_iOverrideSequenceId = kCase.iLayer;
        if (kCase.pcRecord != nullptr) {
            // The record is put in place without being played, so the walk stays the primary and
            // the gathering alone decides.
            m_kChar.m_kActionSlot[0].m_pkActionRecord =
                m_pkFighterFile->FindByKind(kCase.pcRecord, nullptr, false);
        }
        if (kCase.bMoving) {
            m_kChar.SetRunSpeed(100.0f);
            m_kChar.MoveTo(NiPoint3(500.0f, 0.0f, 0.0f), false, NiPoint3::ZERO, true);
        }
        if (kCase.bQueued) {
            // An empty action is enough, as only its presence in the queue matters.
            m_kChar.m_kActions.push_back(std::make_unique<BattleAction>());
        }
        m_kChar.m_uiActionState = kCase.uiActionState;
        if (kCase.bAbState) {
            m_kChar.AddAbState(kStunState, 10.0f, 1);
        }
        // Taken after the state has been added, so a resume during the preparation is not counted
        // as one by the fall-back.
        const std::uint32_t uiBefore = m_kChar.m_uiResumes;

        m_kChar.CheckIdleFallback();
        EXPECT_EQ(m_kChar.m_uiResumes - uiBefore, kCase.bResumes ? 1u : 0u);
        // The move, the queue and the abnormal state are not covered by the resets at the top of
        // the loop and are ended here.
        m_kChar.StopMover();
        m_kChar.m_kActions.clear();
        m_kChar.RemoveAbState(kStunState, true);
    }
    abstatetest::ReleaseAbStateTables();
}

// For a character that is not the player, the fall-back needs a model drawn from a player, a map
// of kind 7 and a sequence that has played out. Each case after the first takes away one of these.
TEST_F(CharActionTest, NpcsDrawnFromPlayerModelsFallBackOnlyOnMapsOfKindSeven) {
    LoadDressedNpc();
    MapKindWorld kWorld;
    SetCharWorldHooks(&kWorld);
    Build();
    m_kChar.m_bIsPlayer = 0;
    struct Case {
        const char* pcName;
        std::uint16_t usMob;
        std::uint8_t ucMapKind;
        float fPlayed;
        bool bResumes;
    };
    const Case akCases[] = {
        {"a played-out NPC action on a map of kind 7", kDressedNpc, 7, 2.0f, true},
        {"one still playing", kDressedNpc, 7, 0.5f, false},
        {"elsewhere the NPC's own idle routine decides", kDressedNpc, 3, 2.0f, false},
        {"gather objects never", kGatherMob, 7, 2.0f, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kChar.SetMobId(kCase.usMob);
        kWorld.m_ucKind = kCase.ucMapKind;
        // Any sequence outside the idles serves as the NPC's action; it is over after 2.0 seconds
        // and still running after 0.5.
        ASSERT_TRUE(m_kChar.PlaySequence(kWaveSequence, false, false));
        Settle(kCase.fPlayed);
        const std::uint32_t uiBefore = m_kChar.m_uiResumes;
        m_kChar.CheckIdleFallback();
        EXPECT_EQ(m_kChar.m_uiResumes - uiBefore, kCase.bResumes ? 1u : 0u);
    }
}
