// The abnormal-state visuals on an assembled Fighter with a recording effect manager: the view
// rows' effects (chained, timed, follow-ups, the end effect), a state added twice, a stun that
// stops a walker, the automatic-movement notice, stealth and the spectral glow, the state's
// action fitted to the state's length (and the cast rule), and the kinds with steps of their
// own.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/characters/tests/GlowShaderFactory.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"
#include "tools/charmodels/ActionFileWriter.h"

namespace {

using abstatetest::StateRow;
using abstatetest::SubStateRow;
using abstatetest::ViewRow;
using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::Row;

// The states, by what their rows make of them.
constexpr std::uint16_t kPlain = 10;      // one effect
constexpr std::uint16_t kChained = 11;    // two effects
// In the state table this id differs from kPlain only by its fourth and fifth values. The fifth,
// the state's name, is what the tests expect to turn a plain start into a timed one.
constexpr std::uint16_t kTimed = 12;      // "StaTimeAttack", one effect
constexpr std::uint16_t kTimedMini = 13;  // "StaTimeAttackMini", one effect
constexpr std::uint16_t kSecondOnly = 14; // only the second effect
constexpr std::uint16_t kNoEffects = 15;  // a view row without effects or end effect
// Listed in States() but deliberately absent from Views(), so the state can be added while the
// lookup of its view row finds nothing.
constexpr std::uint16_t kNoView = 16;     // no view row
constexpr std::uint16_t kStun = 20;       // sub-state effect 19
constexpr std::uint16_t kRooted = 21;     // sub-state effect 38
constexpr std::uint16_t kStealth = 22;    // kind 77
constexpr std::uint16_t kHold = 23;       // kind 358 with the 2-second action
constexpr std::uint16_t kAction = 30;     // the 2-second action, 4-second sub-state
constexpr std::uint16_t kOwnSpeed = 31;   // the action of sequence 45
// Its state row stops after the kind, so no sub-state is named. The speed test relies on this to
// reach the fallback length of a thousandth of a second.
constexpr std::uint16_t kNoSub = 32;      // the action without a sub-state
constexpr std::uint16_t kMissing = 33;    // an action the file lacks
constexpr std::uint16_t kBinding = 34;    // "StaShadowBinding" with the action
constexpr std::uint16_t kSpeed = 40;      // kind 367
constexpr std::uint16_t kCancel = 41;     // kind 372
constexpr std::uint16_t kSpectral = 42;   // kind 373
constexpr std::uint16_t kFrameWork = 43;  // kind 374
constexpr std::uint16_t kLock = 44;       // kind 376, second effect "FxLockSecond" by 2
constexpr std::uint16_t kFloat = 45;      // kind 463, 2.5-second sub-state

// The action sequences: 2 seconds, sequence 45 (2 seconds), and a cast.
constexpr std::uint32_t kActionSequence = 850100;
constexpr std::uint32_t kOwnSpeedSequence = 45;
// This id counts as part of the 600000 sequence family, which the cast test checks before it adds
// a state.
constexpr std::uint32_t kCastSequence = 601100;
constexpr const char* kActionName = "StaStun";
constexpr const char* kOwnSpeedName = "StaOwnSpeed";

// The skills a cast may run.
constexpr std::uint16_t kFatalShadowSkill = 300;
constexpr std::uint16_t kOtherSkill = 301;

// SetUp publishes this as the frame time, so every start time the tests read back is compared with
// it. Being non-zero, it also tells a stored start time from a field left at 0.
constexpr float kNow = 50.0f;

// Each row holds the id and the kind, then optionally the sub-state's name, a number and the
// state's own name. The kind selects the special steps (77, 358, 367 and so on), while the timed
// effects and the shadow binding are told apart by the last name. Ids must match those in Views(),
// and sub-state names those in SubStates().
std::vector<StateRow> States() {
    return {
        {kPlain, 1},
        {kChained, 1},
        {kTimed, 1, "-", 260, "StaTimeAttack"},
        {kTimedMini, 1, "-", 260, "StaTimeAttackMini"},
        {kSecondOnly, 1},
        {kNoEffects, 1},
        {kNoView, 1},
        {kStun, 1, "Stun"},
        {kRooted, 1, "Rooted"},
        {kStealth, 77},
        {kHold, 358, "Long"},
        {kAction, 1, "Long"},
        {kOwnSpeed, 1, "Long"},
        {kNoSub, 1},
        {kMissing, 1, "Long"},
        {kBinding, 1, "Long", 260, "StaShadowBinding"},
        {kSpeed, 367},
        {kCancel, 372},
        {kSpectral, 373},
        {kFrameWork, 374},
        {kLock, 376},
        {kFloat, 463, "Float"},
    };
}

// A view row naming only the effects (and the action).
ViewRow View(std::uint16_t usId, const std::string& kEffect, const std::string& kSecond,
             const std::string& kNamedAction = "-") {
    // Fields not assigned here keep the defaults of ViewRow. Among them is the end effect, which
    // the removal test expects to be "FxOnEnd" with attach kind 3. The action's name travels in
    // m_kIcon, so that is the field to fill when a state should play an action.
    ViewRow kRow{usId, {0, 0, 0}, "-", 0, ""};
    kRow.m_kEffect = kEffect;
    kRow.m_kSecondEffect = kSecond;
    kRow.m_kIcon = kNamedAction;
    return kRow;
}

// One row for each state except kNoView. "-" stands for no name, both for effects and for actions.
// The order matters for the one row that is patched by its index below.
std::vector<ViewRow> Views() {
    std::vector<ViewRow> kViews = {
        View(kPlain, "FxOnState", "-"),
        View(kChained, "FxOnState", "FxAfter"),
        View(kTimed, "FxClock", "-"),
        View(kTimedMini, "FxClock", "-"),
        View(kSecondOnly, "-", "FxAfter"),
        View(kNoEffects, "-", "-"),
        View(kStun, "-", "-"),
        View(kRooted, "-", "-"),
        View(kStealth, "FxOnState", "FxAfter"),
        View(kHold, "-", "-", kActionName),
        View(kAction, "-", "-", kActionName),
        View(kOwnSpeed, "-", "-", kOwnSpeedName),
        View(kNoSub, "-", "-", kActionName),
        View(kMissing, "-", "-", "NoSuchAction"),
        View(kBinding, "-", "-", kActionName),
        View(kSpeed, "-", "-"),
        View(kCancel, "-", "-"),
        View(kSpectral, "FxOnState", "-"),
        View(kFrameWork, "-", "-"),
        View(kLock, "FxOnState", "FxLockSecond"),
        View(kFloat, "-", "-"),
    };
    // Index 5 is the kNoEffects row, counting from kPlain at 0. Inserting a row before it would
    // move this change to another state, and the removal test would then see an end effect where
    // it expects none.
    kViews[5].m_kEndEffect = "-";
    // The second effect's attach kind is set by id, so this step does not depend on the order of
    // the rows. The cancel test expects the value 2 when the effect is started again.
    for (ViewRow& kView : kViews) {
        if (kView.m_usId == kLock) {
            kView.m_uiSecondAttach = 2;
        }
    }
    return kViews;
}

// Effects 19 and 38 sit in different places of the four-value list, first and second, so the tests
// also cover a lookup past the first entry. "Long" keeps the default duration, which has to be 4
// seconds for the fitted speed of 0.5 to come out. Durations are in milliseconds.
std::vector<SubStateRow> SubStates() {
    SubStateRow kStunRow{"Stun", 0, {19, 0, 0, 0}};
    SubStateRow kRootedRow{"Rooted", 0, {0, 38, 0, 0}};
    SubStateRow kLong{"Long"};
    SubStateRow kFloatRow{"Float"};
    kFloatRow.m_uiDuration = 2500;
    return {kStunRow, kRootedRow, kLong, kFloatRow};
}

// An effect manager that records what the states start, chain, flag, show and remove.
class StateEffects : public CharEffectHooks {
public:
    // One recorded start. kHow tells which of the three start calls was used, and the fields that
    // call has no value for are stored as 0.
    struct Started {
        std::string kName;
        std::string kHow; // "char", "at" (attach kind and time) or "timed" (remaining time)
        std::uint32_t uiAttach;
        float fTime;
        CharEffectId uiId;
    };
    CharEffectId AddEffectOnChar(const char* pcName, Char* /*pkChar*/) override {
        return Add(pcName, "char", 0, 0.0f);
    }
    CharEffectId AddEffectOnCharAt(const char* pcName, Char* /*pkChar*/, std::uint32_t uiAttach,
                                   float fTime) override {
        return Add(pcName, "at", uiAttach, fTime);
    }
    CharEffectId StartTimedEffect(const char* pcName, Char* /*pkChar*/, float fRemaining) override {
        return Add(pcName, "timed", 0, fRemaining);
    }
    // Only the id is kept, so a test that wants to know which effect was flagged compares it with
    // the ids in m_kStarts or in the state's entry.
    void SetEffectFollowUp(CharEffectId uiId) override { m_kFollowUps.push_back(uiId); }
    void ChainEffect(CharEffectId uiFirst, CharEffectId uiSecond) override {
        m_kChains.emplace_back(uiFirst, uiSecond);
    }
    void RemoveEffect(CharEffectId uiId) override { m_kRemoved.push_back(uiId); }
    // Changes are appended, not merged, so an effect may appear several times and its last entry
    // is the current one. Hidden() reads the list that way.
    void SetEffectShown(CharEffectId uiId, bool bShown, bool /*bRelist*/) override {
        m_kShown.emplace_back(uiId, bShown);
    }

    // The names started, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> kNames;
        for (const Started& kStart : m_kStarts) {
            kNames.push_back(kStart.kName);
        }
        return kNames;
    }
    // The object is overwritten in place, so the hook pointer registered in SetUp stays valid. Ids
    // start at 100 again afterwards, so an id taken before a Clear can turn up again for a
    // different effect.
    void Clear() { *this = StateEffects(); }

    std::vector<Started> m_kStarts;
    std::vector<CharEffectId> m_kFollowUps;
    std::vector<std::pair<CharEffectId, CharEffectId>> m_kChains;
    std::vector<CharEffectId> m_kRemoved;
    // Pairs of effect id and whether it was set shown, in call order.
    std::vector<std::pair<CharEffectId, bool>> m_kShown;

private:
    CharEffectId Add(const char* pcName, const char* pcHow, std::uint32_t uiAttach, float fTime) {
        // The id is 100 plus the number of starts so far, taken before the push: the first start
        // gets 100, the second 101. The tests also need these ids to differ from kNoCharEffect,
        // since they compare with it to see whether an entry holds an effect.
        const CharEffectId uiId = static_cast<CharEffectId>(m_kStarts.size() + 100);
        m_kStarts.push_back({pcName, pcHow, uiAttach, fTime, uiId});
        return uiId;
    }
};

// The framework's automatic movement and notices, and its kind-374 step.
class StateFrameWork : public MainCharHooks {
public:
    // Reading the flag also clears it, so a second call returns false. A test can therefore look
    // at m_bAutoMove afterwards: still true means that nobody asked.
    bool TakeAutoMove() override { return std::exchange(m_bAutoMove, false); }
    void ShowNotice(std::uint32_t uiTextId, std::uint8_t ucRed, std::uint8_t ucGreen,
                    std::uint8_t ucBlue, std::uint8_t ucAlpha, float fSeconds) override {
        m_kNotices.push_back({uiTextId, {ucRed, ucGreen, ucBlue, ucAlpha}, fSeconds});
    }
    void RunAbStateKind374() override { m_uiKind374Steps++; }

    // The colour is stored in the order red, green, blue, alpha, as the arguments of ShowNotice
    // arrive.
    struct Notice {
        std::uint32_t uiText;
        std::uint8_t aucColour[4];
        float fSeconds;
    };
    bool m_bAutoMove = false;
    std::vector<Notice> m_kNotices;
    std::uint32_t m_uiKind374Steps = 0;
};

// The player's guild data: one counterpart guild of status 2.
class StateGuilds : public CharSocialHooks {
public:
    // The default of 0 matches only a guild id of 0, so a test that wants a counterpart has to set
    // m_uiCounterpart to the other character's guild.
    bool IsCounterpartGuild(std::uint32_t uiGuildId) override {
        return uiGuildId == m_uiCounterpart;
    }
    std::uint32_t m_uiCounterpart = 0;
};

// A character that counts its returns to idle.
class VisualChar : public Char {
public:
    // The count is added before the base class does its work, and the real return to idle still
    // happens. Tests can thus check both the number of calls and the sequence that plays
    // afterwards.
    bool ResumeIdle() override {
        m_uiResumes++;
        return Char::ResumeIdle();
    }
    std::uint32_t m_uiResumes = 0;
};

// Name and kind are the same text, and the weapon mask accepts any weapon, so finding the action
// does not depend on what the character holds.
ActionRecordSpec Record(const char* pcName, std::uint32_t uiSequence) {
    ActionRecordSpec kRecord;
    kRecord.name = pcName;
    kRecord.kind = pcName;
    kRecord.weaponMask = ActionRecord::kAnyWeapon;
    kRecord.sequenceId = uiSequence;
    return kRecord;
}

// "ActiveSkill.brn" (670 bytes): the id and the name at 2.
Row SkillRow(std::uint16_t usId, const char* pcName) {
    Row kRow(670, 0);
    PutU16(kRow, 0, usId);
    PutText(kRow, 2, pcName);
    return kRow;
}

// The three recording hook objects are members, and the global hook pointers refer to them while a
// test runs. SetUp keeps the previous pointers so that TearDown can put them back. A test builds
// its own characters, and Build() is needed only where sequences or the assembled look matter.
class CharAbStateVisualsTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        // The manager is a singleton, so characters left by an earlier test are dropped before
        // this one creates its main character.
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        // Class 1 is a viewer that stealth hides from; the stealth test switches to 15 and back.
        // The guild id is what makes a character of guild 77 a fellow member in the spectral test.
        g_PKMAINCHAR->m_kLook.m_ucClass = 1;
        g_PKMAINCHAR->m_uiGuildId = kOwnGuild;
        // Each setter returns the hooks that were installed before, which TearDown needs.
        m_pkEffectsBefore = SetCharEffectHooks(&m_kFx);
        m_pkGameBefore = SetMainCharHooks(&m_kGame);
        m_pkGuildsBefore = SetCharSocialHooks(&m_kGuilds);
        ASSERT_TRUE(abstatetest::LoadAbStateTables(m_kFolder, States(), Views(), SubStates()));
        Load<ActiveSkillHolder>(
            {SkillRow(kFatalShadowSkill, "FatalShadow"), SkillRow(kOtherSkill, "OtherSkill")});
        std::string kError;
        // The file has to be written before LoadActionFile can read it. It names three actions;
        // "NoSuchAction", which the kMissing state asks for, is left out on purpose.
        ASSERT_TRUE(WriteActionFile(m_kFolder.Path(), "Fighter-M",
                                    {Record(kActionName, kActionSequence),
                                     Record(kOwnSpeedName, kOwnSpeedSequence),
                                     Record("CastStart", kCastSequence)},
                                    kError))
            << kError;
        m_pkActions = LoadActionFile("Fighter-M");
        ASSERT_NE(m_pkActions, nullptr);
        // Published last in SetUp, so states added by the tests take kNow as their start time.
        PublishFrameTime(kNow);
    }

    void TearDown() override {
        // The characters go first, while the recording hooks, the tables and the action file they
        // point to still exist.
        CharManager::GetInstance().RemoveEverything();
        // Without these three calls the global pointers would refer to members of a fixture that
        // is destroyed right after the test.
        SetCharEffectHooks(m_pkEffectsBefore);
        SetMainCharHooks(m_pkGameBefore);
        SetCharSocialHooks(m_pkGuildsBefore);
        abstatetest::ReleaseAbStateTables();
        ActiveSkillHolder::ReleaseInstance();
        CharLookTest::TearDown();
    }

    // Build
    //   The character as an assembled male Fighter with the test's action file and the action
    //   and cast sequences bound, standing idle.
    void Build(Char& rkChar) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a half-built character.
        ASSERT_NE(Assemble(rkChar.m_kLook, 1, 1), nullptr);
        rkChar.m_bIsPlayer = 1;
        // The character and its action slot 0 get the same actor that Bind() adds sequences to;
        // otherwise the made sequences could not be played through the slot.
        rkChar.m_spActorManager = m_spActor;
        rkChar.m_kActionSlot[0].SetActor(m_spActor);
        // A plain pointer: the fixture keeps ownership through m_pkActions. The character must be
        // gone before the fixture's members are, which holds for local characters and, through
        // TearDown, for the main character.
        rkChar.m_kActionSlot[0].m_pkActionFile = m_pkActions.get();
        rkChar.m_fLastUpdateTime = kNow;
        // Both actions last 2 seconds, which the speed test divides by the state's length: 2 / 4
        // gives 0.5.
        Bind(kActionSequence, 2.0f);
        Bind(kOwnSpeedSequence, 2.0f);
        Bind(kCastSequence, 1.0f);
        // Played after the sequences are bound. Tests start from this idle sequence, which belongs
        // to family 100000.
        ASSERT_TRUE(rkChar.PlayStandIdle());
    }

    // Bind
    //   A clamped sequence from 0 to fEnd bound to the actor, with cross-fades to and from
    //   every other sequence of its file.
    void Bind(std::uint32_t uiId, float fEnd) {
        NiControllerSequencePtr spSequence = looktest::MadeSequence("made", fEnd, 2);
        ASSERT_TRUE(m_spActor->ChangeSequence(uiId, spSequence));
        NiKFMFile* pkFile = m_spActor->GetKFMFile();
        // The id is entered in the KFM file before the list of ids is read, so the new sequence is
        // part of that list and the loop has to skip it.
        pkFile->AddSequence(uiId, "made.kf", 0);
        std::unique_ptr<std::uint32_t[]> spAll;
        std::uint32_t uiCount = 0;
        pkFile->GetSequenceIDs(spAll, uiCount);
        for (std::uint32_t i = 0; i < uiCount; i++) {
            if (spAll[i] != uiId) {
                // Both directions are added because the tests go from idle or walking into an
                // action and back again. As each Bind() links its sequence with those already
                // present, the three made sequences are also linked with one another.
                pkFile->AddTransition(spAll[i], uiId, NiKFMFile::TYPE_CROSSFADE, 0.05f);
                pkFile->AddTransition(uiId, spAll[i], NiKFMFile::TYPE_CROSSFADE, 0.05f);
            }
        }
    }

    // Hidden
    //   Whether the effect was last set hidden.
    bool Hidden(CharEffectId uiId) const {
        // An effect that was never shown or hidden explicitly counts as shown. The whole list is
        // walked without an early exit because the last entry decides: shown, then hidden, gives
        // true.
        bool bHidden = false;
        for (const auto& [uiShown, bShown] : m_kFx.m_kShown) {
            if (uiShown == uiId) {
                bHidden = !bShown;
            }
        }
        return bHidden;
    }

    // A guild id; it has nothing to do with state kind 77.
    static constexpr std::uint32_t kOwnGuild = 77;

    StateEffects m_kFx;
    StateFrameWork m_kGame;
    StateGuilds m_kGuilds;
    std::unique_ptr<ActionFile> m_pkActions;
    CharEffectHooks* m_pkEffectsBefore = nullptr;
    MainCharHooks* m_pkGameBefore = nullptr;
    CharSocialHooks* m_pkGuildsBefore = nullptr;
};

} // namespace

TEST_F(CharAbStateVisualsTest, TheViewRowsEffectsStartChainedTimedOrAsFollowUps) {
    struct Case {
        const char* pcCase;
        std::uint16_t usId;
        std::vector<std::string> kNames;
        const char* pcHow;   // of the first start
        bool bChained;       // the first hands over to the second
        bool bSecondFollows; // the last start is flagged as a follow-up
    };
    const Case kCases[] = {
        {"one effect", kPlain, {"FxOnState"}, "char", false, false},
        {"two effects", kChained, {"FxOnState", "FxAfter"}, "char", true, true},
        {"the timed state", kTimed, {"FxClock"}, "timed", false, false},
        {"the small timed state", kTimedMini, {"FxClock"}, "timed", false, false},
        {"only the second", kSecondOnly, {"FxAfter"}, "char", false, true},
        {"no effects", kNoEffects, {}, "", false, false},
        {"no view row", kNoView, {}, "", false, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Cleared for each case so that m_kStarts[0] and the last start belong to the state being
        // added.
        m_kFx.Clear();
        Char kChar;
        // The time of 7.5 seconds reappears below as the remaining time of a timed effect. The
        // last argument, 0, asks for a normal add; the removal test passes 1 for a silent one.
        ASSERT_TRUE(kChar.AddAbState(kCase.usId, 7.5f, 0));
        EXPECT_EQ(m_kFx.Names(), kCase.kNames);
        const AbStateEntry* pkEntry = kChar.FindAbState(kCase.usId);
        ASSERT_NE(pkEntry, nullptr);
        // The case ends here because the checks below read the first and last start, which do not
        // exist in an empty list.
        if (kCase.kNames.empty()) {
            EXPECT_EQ(pkEntry->m_uiEffect, kNoCharEffect);
            EXPECT_EQ(pkEntry->m_uiSecondEffect, kNoCharEffect);
            EXPECT_TRUE(m_kFx.m_kFollowUps.empty());
            continue;
        }
        EXPECT_EQ(m_kFx.m_kStarts[0].kHow, kCase.pcHow);
        // Converted to a string because comparing the two character pointers would compare
        // addresses, not text.
        if (std::string(kCase.pcHow) == "timed") {
            EXPECT_FLOAT_EQ(m_kFx.m_kStarts[0].fTime, 7.5f) << "the time left is shown";
        }
        // With two effects this is the second; with only one it is that same start. For
        // kSecondOnly the single "FxAfter" must therefore be flagged as a follow-up even though
        // nothing comes before it.
        const CharEffectId uiLast = m_kFx.m_kStarts.back().uiId;
        EXPECT_EQ(m_kFx.m_kFollowUps, kCase.bSecondFollows ? std::vector<CharEffectId>{uiLast}
                                                           : std::vector<CharEffectId>{});
        if (kCase.bChained) {
            ASSERT_EQ(m_kFx.m_kChains.size(), 1u);
            // The order of the pair matters: the first effect hands over to the second.
            EXPECT_EQ(m_kFx.m_kChains[0].first, pkEntry->m_uiEffect);
            EXPECT_EQ(m_kFx.m_kChains[0].second, pkEntry->m_uiSecondEffect);
        } else {
            EXPECT_TRUE(m_kFx.m_kChains.empty());
        }
        // Among the cases that get this far, kSecondOnly is the only one without a first effect.
        EXPECT_EQ(pkEntry->m_uiEffect != kNoCharEffect, kCase.usId != kSecondOnly);
        EXPECT_EQ(pkEntry->m_uiSecondEffect != kNoCharEffect, kCase.bSecondFollows);
    }
}

TEST_F(CharAbStateVisualsTest, RemovingAnEntryEndsBothEffectsAndPlaysItsEndEffectUnlessSilent) {
    const struct {
        const char* pcCase;
        std::uint16_t usId;
        bool bSilentAdd;
        bool bSilentRemove;
        bool bEndEffect;
    } kCases[] = {
        {"a chained state", kChained, false, false, true},
        {"removed silently", kChained, false, true, false},
        {"added silently: no end effect kept", kChained, true, false, false},
        {"a view row without end effect", kNoEffects, false, false, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        m_kFx.Clear();
        Char kChar;
        ASSERT_TRUE(kChar.AddAbState(kCase.usId, -1.0f, kCase.bSilentAdd ? 1 : 0));
        // Copied by value, because the entry is gone after the removal and the checks below still
        // need its effect ids.
        const AbStateEntry kHeld = *kChar.FindAbState(kCase.usId);
        // A silent removal does not change what was stored: the entry still holds "FxOnEnd" and
        // the name is merely not played. A silent add stores "-", so even a normal removal has
        // nothing to play.
        EXPECT_EQ(kHeld.m_acEndEffectName,
                  std::string(kCase.bEndEffect || kCase.bSilentRemove ? "FxOnEnd" : "-"));
        // Counted after the add, so that the end effect is the only start that can raise it. The
        // chained state goes from 2 to 3.
        const std::size_t uiStarted = m_kFx.m_kStarts.size();
        ASSERT_TRUE(kChar.RemoveAbState(kCase.usId, kCase.bSilentRemove));
        EXPECT_EQ(kChar.FindAbState(kCase.usId), nullptr);
        // Checked for silent removals too: silence drops the end effect, not the removal of the
        // running ones.
        for (const CharEffectId uiId : {kHeld.m_uiEffect, kHeld.m_uiSecondEffect}) {
            if (uiId != kNoCharEffect) {
                EXPECT_NE(std::find(m_kFx.m_kRemoved.begin(), m_kFx.m_kRemoved.end(), uiId),
                          m_kFx.m_kRemoved.end())
                    << uiId;
            }
        }
        ASSERT_EQ(m_kFx.m_kStarts.size(), uiStarted + (kCase.bEndEffect ? 1 : 0));
        if (kCase.bEndEffect) {
            const StateEffects::Started& kEnd = m_kFx.m_kStarts.back();
            EXPECT_EQ(kEnd.kName, "FxOnEnd");
            EXPECT_EQ(kEnd.kHow, "at");
            EXPECT_EQ(kEnd.uiAttach, 3u) << "the view row's attach kind";
            EXPECT_FLOAT_EQ(kEnd.fTime, kNow);
        }
    }
}

TEST_F(CharAbStateVisualsTest, TheSameStateTwicePlaysItsActionOnceAndKeepsItsEffects) {
    VisualChar kChar;
    Build(kChar);
    ASSERT_TRUE(kChar.BeginAbStateAction(kAction, 4.0f, 0));
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kActionSequence);
    // Back to idle first, so that a second start of the action would show in the current sequence.
    ASSERT_TRUE(kChar.PlayStandIdle());
    const std::size_t uiStarted = m_kFx.m_kStarts.size();
    // A repeated add returns false, yet it is not ignored: the remaining time changes from 4 to 3
    // seconds, as checked below.
    EXPECT_FALSE(kChar.BeginAbStateAction(kAction, 3.0f, 0));
    EXPECT_NE(kChar.GetCurrentSequence(true, nullptr, nullptr), kActionSequence)
        << "no second action";
    EXPECT_EQ(m_kFx.m_kStarts.size(), uiStarted) << "nothing restarted without the refresh";
    EXPECT_FLOAT_EQ(kChar.FindAbState(kAction)->m_fRemainingTime, 3.0f);
    // 999 is not among the ids in States().
    EXPECT_FALSE(kChar.BeginAbStateAction(999, 1.0f, 0)) << "no AbState row";
}

TEST_F(CharAbStateVisualsTest, AStunPutsAWalkerBackToIdleUnlessItsAnimationIsLocked) {
    for (const bool bLocked : {false, true}) {
        SCOPED_TRACE(bLocked ? "locked" : "free");
        VisualChar kChar;
        Build(kChar);
        ASSERT_TRUE(kChar.PlayWalk());
        ASSERT_EQ(kChar.IsInSequenceFamily(200000), 1);
        // For this test, m_bTransparent is the switch that locks the animation, whatever its name
        // suggests.
        kChar.m_bTransparent = bLocked ? 1 : 0;
        // Reset after Build() and PlayWalk(), so that only returns to idle caused by the stun are
        // counted.
        kChar.m_uiResumes = 0;
        ASSERT_TRUE(kChar.BeginAbStateAction(kStun, 2.0f, 0));
        // The effect is counted in the locked case as well; the lock keeps only the animation from
        // changing.
        EXPECT_EQ(kChar.GetAbEffect19Count(), 1u);
        EXPECT_EQ(kChar.m_uiResumes, bLocked ? 0u : 1u);
        // Family 200000 is walking and 100000 is standing idle, so the locked walker keeps walking
        // on screen.
        EXPECT_EQ(kChar.IsInSequenceFamily(bLocked ? 200000 : 100000), 1);
    }
    // A standing character is left as it is.
    VisualChar kStanding;
    Build(kStanding);
    ASSERT_TRUE(kStanding.BeginAbStateAction(kStun, 2.0f, 0));
    EXPECT_EQ(kStanding.m_uiResumes, 0u);
}

TEST_F(CharAbStateVisualsTest, AnImmobilisedPlayerLosesItsAutomaticMovementWithANotice) {
    const struct {
        const char* pcCase;
        bool bOwn;
        std::uint16_t usId;
        bool bAutoMove;
        bool bNotice;
    } kCases[] = {
        {"stunned, moving on its own", true, kStun, true, true},
        {"rooted (effect 38)", true, kRooted, true, true},
        {"stunned, not moving on its own", true, kStun, false, false},
        {"a plain state", true, kPlain, true, false},
        {"another character", false, kStun, true, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Starts with no notices and the flag off, so each case sees only its own calls.
        m_kGame = StateFrameWork();
        m_kGame.m_bAutoMove = kCase.bAutoMove;
        Char kChar;
        kChar.m_bIsMainChar = kCase.bOwn ? 1 : 0;
        ASSERT_TRUE(kChar.AddAbState(kCase.usId, 2.0f, 0));
        // An ASSERT, since the first notice is read below and must exist.
        ASSERT_EQ(m_kGame.m_kNotices.size(), kCase.bNotice ? 1u : 0u);
        // The flag is used up only together with a notice. For the plain state and for another
        // character it stays true, which shows that TakeAutoMove() was not called at all.
        EXPECT_EQ(m_kGame.m_bAutoMove, kCase.bAutoMove && !kCase.bNotice);
        if (kCase.bNotice) {
            const StateFrameWork::Notice& kNotice = m_kGame.m_kNotices[0];
            EXPECT_EQ(kNotice.uiText, 0x3C517589u);
            // Widened to int so that a mismatch prints numbers instead of characters.
            EXPECT_EQ(std::vector<int>(kNotice.aucColour, kNotice.aucColour + 4),
                      (std::vector<int>{255, 144, 0, 255}));
            EXPECT_FLOAT_EQ(kNotice.fSeconds, 3.0f);
        }
        // Cleared before kChar goes out of scope, so that it is destroyed as an ordinary character
        // and not as the player's own.
        kChar.m_bIsMainChar = 0;
    }
}

TEST_F(CharAbStateVisualsTest, StealthHidesFromAllButClassFifteenAndTheOwnCharacterGlows) {
    for (const std::uint8_t ucPlayerClass : {std::uint8_t{1}, std::uint8_t{15}}) {
        SCOPED_TRACE(int(ucPlayerClass));
        m_kFx.Clear();
        // This is the class of the viewer, the player, not of the stealthed character.
        g_PKMAINCHAR->m_kLook.m_ucClass = ucPlayerClass;
        Char kChar;
        ASSERT_TRUE(kChar.AddAbState(kStealth, -1.0f, 0));
        const bool bSeen = ucPlayerClass == 15;
        // The result is the visibility: 1 to draw the character, 0 to hide it. Both effects of the
        // state have to follow the same answer.
        EXPECT_EQ(kChar.UpdateSpectralGlow(), bSeen ? 1u : 0u);
        const AbStateEntry* pkEntry = kChar.FindAbState(kStealth);
        EXPECT_EQ(Hidden(pkEntry->m_uiEffect), !bSeen);
        EXPECT_EQ(Hidden(pkEntry->m_uiSecondEffect), !bSeen);
    }
    // Back to class 1, so that the player seeing itself below cannot be explained by the exception
    // for class 15.
    g_PKMAINCHAR->m_kLook.m_ucClass = 1;

    // The stealthed player sees itself, drawn with the spectral-glow pair.
    glowtest::GlowShaderFactory kFactory;
    Build(*g_PKMAINCHAR);
    // The state before stealth, visible and without glow, gives the later checks something to
    // differ from.
    EXPECT_EQ(g_PKMAINCHAR->UpdateSpectralGlow(), 1u);
    EXPECT_FALSE(g_PKMAINCHAR->GetLookGlow());
    ASSERT_TRUE(g_PKMAINCHAR->BeginAbStateAction(kStealth, -1.0f, 0));
    EXPECT_EQ(g_PKMAINCHAR->UpdateSpectralGlow(), 1u);
    EXPECT_TRUE(g_PKMAINCHAR->GetLookGlow());
    const SkinningShaderState* pkState = g_PKMAINCHAR->m_kLook.GetShaderState();
    EXPECT_EQ(pkState->m_kSkinnedName, "FxSkinning_SpactralGlow");
    EXPECT_EQ(pkState->m_kUnskinnedName, "FxNoSkinning_SpactralGlow");
    EXPECT_EQ(pkState->m_bEnabled, 1);
    // Ending the state has to switch the glow off again while the character stays visible.
    g_PKMAINCHAR->EndAbStateAction(kStealth);
    EXPECT_EQ(g_PKMAINCHAR->UpdateSpectralGlow(), 1u);
    EXPECT_FALSE(g_PKMAINCHAR->GetLookGlow());
}

TEST_F(CharAbStateVisualsTest, TheActionIsFittedToTheStatesLength) {
    const struct {
        const char* pcCase;
        std::uint16_t usId;
        std::uint32_t uiSequence;
        float fSpeed;
    } kCases[] = {
        {"a 2-second action in a 4-second state", kAction, kActionSequence, 0.5f},
        {"sequence 45 keeps its speed", kOwnSpeed, kOwnSpeedSequence, 1.0f},
        {"no sub-state: a thousandth of a second", kNoSub, kActionSequence, 2000.0f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        VisualChar kChar;
        Build(kChar);
        // Each case passes the same 4 seconds, yet kNoSub ends up at 2 / 0.001 = 2000. The length
        // thus comes from the sub-state's duration, not from the remaining time given here.
        ASSERT_TRUE(kChar.BeginAbStateAction(kCase.usId, 4.0f, 0));
        EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kCase.uiSequence);
        // Speed is the action's length divided by the state's: 2 / 4 = 0.5 stretches it over the
        // whole state. Sequence 45 is exempt and stays at 1.
        EXPECT_FLOAT_EQ(kChar.m_fAnimSpeed, kCase.fSpeed);
    }
    VisualChar kChar;
    Build(kChar);
    const std::uint8_t* pucState = GetAbStateInfo(kAction);
    // The same state and sequence gave 0.5 above. Here the character stands idle, and a sequence
    // that is not playing is not fitted.
    EXPECT_FLOAT_EQ(kChar.GetAbStateActionSpeed(pucState, kActionSequence), 1.0f) << "not playing";
    EXPECT_FLOAT_EQ(kChar.GetAbStateActionSpeed(pucState, 123456), 1.0f) << "not found";

    // An action the file lacks goes back to idle.
    ASSERT_TRUE(kChar.PlayWalk());
    kChar.m_uiResumes = 0;
    // False reports that no action was played; it does not mean that the state was refused, as the
    // last check shows.
    EXPECT_FALSE(kChar.BeginAbStateAction(kMissing, 4.0f, 0));
    EXPECT_EQ(kChar.m_uiResumes, 1u);
    EXPECT_NE(kChar.FindAbState(kMissing), nullptr) << "the state is held all the same";
}

TEST_F(CharAbStateVisualsTest, DuringACastOnlyTheShadowBindingOfFatalShadowActs) {
    const struct {
        const char* pcCase;
        std::uint16_t usSkill;
        std::uint16_t usState;
        bool bPlays;
    } kCases[] = {
        {"FatalShadow binds", kFatalShadowSkill, kBinding, true},
        {"another state during FatalShadow", kFatalShadowSkill, kAction, false},
        {"the binding during another skill", kOtherSkill, kBinding, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        VisualChar kChar;
        Build(kChar);
        // The slot takes a pointer to a skill row, whose first two bytes are the id. A single
        // 16-bit value can therefore stand in for the row here.
        const std::uint16_t usSkill = kCase.usSkill;
        kChar.m_kActionSlot[0].m_pusSkillRow = &usSkill;
        ASSERT_TRUE(kChar.PlaySequence(kCastSequence, false, false));
        ASSERT_EQ(kChar.IsInSequenceFamily(600000), 1);
        // Both conditions are needed: the binding state and the FatalShadow skill. With either one
        // missing, the call returns false and the cast goes on playing.
        EXPECT_EQ(kChar.BeginAbStateAction(kCase.usState, 4.0f, 0), kCase.bPlays);
        EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr),
                  kCase.bPlays ? kActionSequence : kCastSequence);
        // usSkill is declared after kChar and so is destroyed first; without this reset the
        // character would be left with a dangling pointer.
        kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
    }
}

TEST_F(CharAbStateVisualsTest, AHoldingStateEndsAJumpAndFreesTheAnimationWhenItEnds) {
    VisualChar kChar;
    Build(kChar);
    // Phase 2 is set by hand to put the character in a jump without playing one.
    kChar.m_kJump.m_uiPhase = 2;
    ASSERT_TRUE(kChar.m_kJump.IsJumping());
    ASSERT_TRUE(kChar.BeginAbStateAction(kHold, 4.0f, 0));
    EXPECT_FALSE(kChar.m_kJump.IsJumping());
    // Set so that the animation stops once the action has run, holding the character in its last
    // pose until the state ends.
    EXPECT_EQ(kChar.m_bStopAfterSequence, 1);
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kActionSequence);

    // Held at the end of its action, the state ends: idle again.
    kChar.m_bAnimStopped = 1;
    kChar.m_uiResumes = 0;
    kChar.EndAbStateAction(kHold);
    EXPECT_EQ(kChar.m_bAnimStopped, 0);
    EXPECT_EQ(kChar.m_uiResumes, 1u);
    EXPECT_EQ(kChar.IsInSequenceFamily(100000), 1);
    EXPECT_EQ(kChar.FindAbState(kHold), nullptr);

    // Another kind neither resumes idle nor frees the animation.
    ASSERT_TRUE(kChar.BeginAbStateAction(kAction, 4.0f, 0));
    // The same starting point as for the holding state, so the different outcome comes from the
    // kind: 1 here, 358 above.
    kChar.m_bAnimStopped = 1;
    kChar.m_uiResumes = 0;
    kChar.EndAbStateAction(kAction);
    EXPECT_EQ(kChar.m_bAnimStopped, 1);
    EXPECT_EQ(kChar.m_uiResumes, 0u);
    EXPECT_EQ(kChar.FindAbState(kAction), nullptr);
}

TEST_F(CharAbStateVisualsTest, TheSpeedTrailStartsItsEffectEveryFortyMilliseconds) {
    Char kChar;
    ASSERT_TRUE(kChar.AddAbState(kSpeed, -1.0f, 0));
    EXPECT_EQ(kChar.m_bSpeedTrail, 1);
    EXPECT_FLOAT_EQ(kChar.m_kSpeedEffectTimer.m_fInterval, 0.04f);
    EXPECT_FLOAT_EQ(kChar.m_kSpeedEffectTimer.m_fStartTime, kNow);
    // 0.03 is below the interval of 0.04, so nothing may start yet.
    kChar.UpdateSpeedEffect(kNow + 0.03f);
    EXPECT_TRUE(m_kFx.m_kStarts.empty());
    kChar.UpdateSpeedEffect(kNow + 0.05f);
    // The view row of kSpeed names no effects, so this name comes from the speed step itself.
    EXPECT_EQ(m_kFx.Names(), std::vector<std::string>{"Sta_GTI_Speed"});
    // Only 0.02 has passed since the start at 0.05. Measured from kNow it would be 0.07, and a
    // timer that had not restarted would start a second effect.
    kChar.UpdateSpeedEffect(kNow + 0.07f);
    EXPECT_EQ(m_kFx.m_kStarts.size(), 1u) << "the timer restarted at the start";
    ASSERT_TRUE(kChar.RemoveAbState(kSpeed, false));
    EXPECT_EQ(kChar.m_bSpeedTrail, 0);
}

TEST_F(CharAbStateVisualsTest, CancellingRestartsTheLookLocksSecondEffect) {
    VisualChar kChar;
    Build(kChar);
    ASSERT_TRUE(kChar.AddAbState(kLock, -1.0f, 0));
    EXPECT_TRUE(kChar.m_kLook.IsLookLocked());
    for (const std::uint32_t uiSlot : {3u, 0u}) {
        // A slot may have no node, in which case there is nothing to check.
        NiNode* pkSlot = kChar.m_kLook.GetSlotNode(uiSlot);
        if (pkSlot != nullptr) {
            EXPECT_EQ(pkSlot->FindObjectByName("EquipedNode"), nullptr) << uiSlot;
        }
    }
    // Kept for later, as the entry's id is replaced when the effect is restarted.
    const CharEffectId uiSecond = kChar.FindAbState(kLock)->m_uiSecondEffect;
    ASSERT_NE(uiSecond, kNoCharEffect);

    const std::uint16_t usSkill = kOtherSkill;
    kChar.m_kActionSlot[0].m_pusSkillRow = &usSkill;
    // Only what the cancel state does is recorded from here on. Its own view row has no effects,
    // so the single start expected below must be the lock's.
    m_kFx.Clear();
    ASSERT_TRUE(kChar.AddAbState(kCancel, -1.0f, 0));
    EXPECT_FALSE(kChar.IsUsingSkill()) << "the skill in use is cancelled";
    // Exactly one removal: the lock's first effect keeps running.
    EXPECT_EQ(m_kFx.m_kRemoved, std::vector<CharEffectId>{uiSecond});
    ASSERT_EQ(m_kFx.m_kStarts.size(), 1u);
    EXPECT_EQ(m_kFx.m_kStarts[0].kName, "FxLockSecond");
    EXPECT_EQ(m_kFx.m_kStarts[0].uiAttach, 2u);
    // The entry must take over the new id, or ending the lock later would remove the old effect
    // and leave the new one running.
    EXPECT_EQ(kChar.FindAbState(kLock)->m_uiSecondEffect, m_kFx.m_kStarts[0].uiId);
    EXPECT_EQ(m_kFx.m_kFollowUps, std::vector<CharEffectId>{m_kFx.m_kStarts[0].uiId});
    kChar.m_kActionSlot[0].m_pusSkillRow = nullptr;
}

TEST_F(CharAbStateVisualsTest, TheSpectralStateGlowsForTheGuildAndHidesFromItsCounterpart) {
    glowtest::GlowShaderFactory kFactory;
    const struct {
        const char* pcCase;
        bool bOwn;
        std::uint32_t uiGuild;
        std::uint32_t uiCounterpart;
        bool bGlow;
        std::uint32_t uiVisible;
        bool bHidden; // the entries' effects
    } kCases[] = {
        {"a guild member", false, kOwnGuild, 0, true, 1, true},
        {"the player's own character", true, kOwnGuild, 0, true, 0, false},
        {"another guild", false, 5, 0, false, 1, false},
        {"the counterpart guild", false, 5, 5, false, 0, true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        m_kFx.Clear();
        m_kGuilds.m_uiCounterpart = kCase.uiCounterpart;
        VisualChar kChar;
        Build(kChar);
        kChar.m_uiGuildId = kCase.uiGuild;
        kChar.m_bIsMainChar = kCase.bOwn ? 1 : 0;
        // Added before the spectral state, because the test is about an effect that already runs
        // when the character becomes spectral.
        ASSERT_TRUE(kChar.AddAbState(kPlain, -1.0f, 0));
        const CharEffectId uiPlain = kChar.FindAbState(kPlain)->m_uiEffect;
        ASSERT_TRUE(kChar.AddAbState(kSpectral, -1.0f, 0));
        EXPECT_EQ(kChar.GetLookGlow(), kCase.bGlow);
        EXPECT_EQ(kChar.m_kHouseShaderState->m_kSkinnedName,
                  kCase.bGlow ? "FxSkinning_SpactralGlow" : "");
        // The flag and the effects are separate answers. A guild member has flag 1 with its
        // effects hidden, while the player's own character has flag 0 with its effects shown.
        EXPECT_EQ(kChar.GetVisibleFlag(), kCase.uiVisible);
        EXPECT_EQ(Hidden(uiPlain), kCase.bHidden);
        kChar.m_bIsMainChar = 0;
    }
}

TEST_F(CharAbStateVisualsTest, TheFrameworkStepAndTheFloatFollowTheirKinds) {
    for (const bool bOwn : {true, false}) {
        m_kGame = StateFrameWork();
        Char kChar;
        kChar.m_bIsMainChar = bOwn ? 1 : 0;
        ASSERT_TRUE(kChar.AddAbState(kFrameWork, -1.0f, 0));
        // The step runs only for the player's own character; for another one the state is still
        // added, without the call.
        EXPECT_EQ(m_kGame.m_uiKind374Steps, bOwn ? 1u : 0u);
        kChar.m_bIsMainChar = 0;
    }
    Char kChar;
    ASSERT_TRUE(kChar.AddAbState(kFloat, -1.0f, 0));
    EXPECT_EQ(kChar.m_kFloat.m_bActive, 1);
    EXPECT_FLOAT_EQ(kChar.m_kFloat.m_fStartTime, kNow);
    // The end is stored as a length counted from the start, not as a point in time: 2.5 and not
    // 52.5. It comes from the sub-state even though the state was added with a time of -1.
    EXPECT_FLOAT_EQ(kChar.m_kFloat.m_fEndTime, 2.5f) << "the sub-state's 2500 ms";
}
