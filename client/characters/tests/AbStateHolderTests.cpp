/*
 * Checks that AbStateHolder's list, counters, flags, colour and end steps stay consistent while
 * states are added, re-added, removed, cleared and counted down. The fixture writes small tables
 * into a temporary folder, loads them and installs recording window and social hooks; its tests
 * then drive a holder subclass that logs virtual calls as short strings, and compare the logs.
 * Tables and hooks are global, so what SetUp installs TearDown must take back. Several rows are
 * cut short on purpose, to show that a field beyond a row's end counts as absent rather than zero.
 */
#include "client/characters/AbStateHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"

namespace {

// The characters' base and the table's holder live side by side.
static_assert(std::is_polymorphic_v<AbStateHolder>);
static_assert(std::is_same_v<AbStateTableHolder, TableHolder<TableId::AbState>>);

using Calls = std::vector<std::string>;

// A holder that answers the character's questions from its fields and records every step the
// character would take.
class RecordingHolder : public AbStateHolder {
public:
    // The flag word shrinks to the entry's one byte, so bits above the low eight are lost. A flag
    // of 1 makes the add silent: BeginAbStateAction(kDebuff, -1.0f, 1) is logged as "add 2 s".
    bool BeginAbStateAction(std::uint16_t usId, float fRemainingTime,
                            std::uint32_t uiFlag) override {
        return AddAbState(usId, fRemainingTime, static_cast<std::uint8_t>(uiFlag));
    }

    void EndAbStateAction(std::uint16_t usId) override { RemoveAbState(usId, false); }

    void AddAbStateEffect(AbStateEntry& kEntry, bool bSilent) override {
        AbStateHolder::AddAbStateEffect(kEntry, bSilent);
        m_kEffects.push_back(Step("add", kEntry, bSilent));
    }

    void RemoveAbStateEffect(AbStateEntry& kEntry, bool bSilent) override {
        AbStateHolder::RemoveAbStateEffect(kEntry, bSilent);
        m_kEffects.push_back(Step("remove", kEntry, bSilent));
    }

    // Both answers are read from the fields at the moment of the call, so a test can add states
    // first and set m_bDestroying just before they end.
    bool IsDestroying() const override { return m_bDestroying; }
    bool IsMainCharHolder() const override { return m_bMainChar; }
    // A fixed handle, the first number in logs such as "buff 12 1". It is unrelated to kStun,
    // whose id is also 12.
    std::uint16_t GetHolderHandle() const override { return 12; }

    void OnSpeedTrailEnd() override { m_kEnds.push_back("speed trail"); }
    // A null name is logged as "none", because building a std::string from a null pointer is
    // undefined. A normal call reads "replace 29 Swap376 7": entry, effect name, attach kind.
    void ReplaceAbStateEffect(AbStateEntry& kEntry, const char* pcEffectName,
                              std::uint32_t uiAttachKind) override {
        m_kEnds.push_back("replace " + std::to_string(kEntry.m_usId) + " " +
                          (pcEffectName != nullptr ? pcEffectName : "none") + " " +
                          std::to_string(uiAttachKind));
    }
    void OnSpectralEnd() override { m_kEnds.push_back("spectral"); }
    void ShowAbStateEntryEffects(AbStateEntry& kEntry) override {
        m_kEnds.push_back("show " + std::to_string(kEntry.m_usId));
    }
    void RefreshAbStateWindow() override { m_kEnds.push_back("window"); }
    void UnlockLook() override { m_kEnds.push_back("unlock"); }
    void ReequipRecordItems() override { m_kEnds.push_back("re-equip"); }

    void SetVisibleFlag(std::uint32_t uiFlag) { m_uiVisibleFlag = uiFlag; }

    bool m_bDestroying = false;
    bool m_bMainChar = false;
    Calls m_kEffects; // the effect steps: "add <id> <silent> <listed>"
    Calls m_kEnds;    // the end-handling steps

private:
    // The entry is still on the list while its effects come and go.
    std::string Step(const char* pcWhat, const AbStateEntry& kEntry, bool bSilent) const {
        // Addresses are compared, not ids: the effect methods must get the list's own element, and
        // a copy with the same id would be logged as "unlisted".
        bool bListed = false;
        for (const AbStateEntry& kListed : GetAbStateList()) {
            bListed = bListed || &kListed == &kEntry;
        }
        // Nothing is appended for the listed case, so "remove 2 s" means silent and still listed,
        // and an expected string without "unlisted" checks the listing too.
        return std::string(pcWhat) + " " + std::to_string(kEntry.m_usId) + (bSilent ? " s" : "") +
               (bListed ? "" : " unlisted");
    }
};

class RecordingWindows : public CharWindowHooks {
public:
    void AddToBuffList(std::uint16_t usHandle, std::uint16_t usId) override {
        m_kCalls.push_back("buff " + std::to_string(usHandle) + " " + std::to_string(usId));
    }
    void AddToDebuffList(std::uint16_t usHandle, std::uint16_t usId) override {
        m_kCalls.push_back("debuff " + std::to_string(usHandle) + " " + std::to_string(usId));
    }
    void RemoveFromBuffLists(std::uint16_t usHandle, std::uint16_t usId) override {
        m_kCalls.push_back("unlist " + std::to_string(usHandle) + " " + std::to_string(usId));
    }
    void ShowGuildQuitPanel(bool bShow) override {
        m_kCalls.push_back(bShow ? "panel on" : "panel off");
    }
    Calls m_kCalls;
};

class RecordingSocial : public CharSocialHooks {
public:
    void SetGuildQuitFlag(bool bSet) override { m_kCalls.push_back(bSet ? "flag on" : "flag off"); }
    Calls m_kCalls;
};

// The states of the tests by id.
enum : std::uint16_t {
    // The numbers appear literally in expected strings such as "add 12" or "show 29", so
    // renumbering a state means changing those strings as well.
    kBuff = 1,        // kind 10, colour (10, 20, 30), "BUFF", icon, refresh byte 1
    kDebuff = 2,      // kind 11, no colour, "DEBUFF", no icon
    kHide75 = 3,      // kind 75, no view row
    kHide199 = 4,     // kind 199
    kStealth = 5,     // kind 77
    kKind335 = 6,     // kind 335
    kKind336 = 7,     // kind 336
    kKind337 = 8,     // kind 337
    kRoot = 9,        // sub-state "Root": effect 19 in the third slot
    kSilence = 10,    // sub-state "Silence": effect 25 in the first slot
    kSlow = 11,       // sub-state "Slow": effect 38 in the fourth slot
    kStun = 12,       // sub-state "Stun": type 67; view row with refresh byte 1
    kFreeze = 13,     // sub-state "Freeze": type 68
    kGuildQuit = 14,  // kind 289
    kTinted = 15,     // kind 12, colour (1, 2, 3), icon
    kKind367 = 20,    // kinds 367 to 376 at ids 20 to 29
    kKind376 = 29,    // view row: second effect "Swap376" attached by 7
    kNoKind = 40,     // AbState row cut inside the kind; view row cut inside the colour
    kNoSubState = 41, // names a sub-state no row has
    kShortSub = 42,   // sub-state row cut after the second effect slot: 19 there, 38 in the third
    kCutGroup = 43,   // view row cut inside the group text
    kCutIcon = 44,    // view row cut inside the icon name
    kNoRows = 99,
};

class AbStateHolderTest : public testing::Test {
protected:
    void SetUp() override {
        using abstatetest::StateRow;
        using abstatetest::SubStateRow;
        using abstatetest::ViewRow;
        // A row gives id, kind and sub-state name, and for kNoKind also the length it is cut to.
        // Its kind is written as the hiding kind 75 so that reading past the cut would show up as
        // a visible flag of 0.
        std::vector<StateRow> kStates = {
            {kBuff, 10},
            {kDebuff, 11},
            {kHide75, 75},
            {kHide199, 199},
            {kStealth, 77},
            {kKind335, 335},
            {kKind336, 336},
            {kKind337, 337},
            {kRoot, 12, "Root"},
            {kSilence, 12, "Silence"},
            {kSlow, 12, "Slow"},
            {kStun, 12, "Stun"},
            {kFreeze, 12, "Freeze"},
            {kGuildQuit, 289},
            {kTinted, 12},
            {kNoKind, 75, "-", 36},
            {kNoSubState, 12, "Nowhere"},
            {kShortSub, 12, "Short"},
            {kCutGroup, 13},
            {kCutIcon, 13},
        };
        for (std::uint16_t i = 0; i < 10; i++) {
            kStates.push_back({static_cast<std::uint16_t>(kKind367 + i), 367u + i});
        }
        // The values run: id, colour, icon, refresh byte, group text, second effect name, its
        // attach kind, row length. A length of 527 leaves these fields readable; the smaller ones
        // below cut the row.
        const ViewRow kBuffView{kBuff, {10, 20, 30}, "IconBuff", 1, "BUFF", "-", 0, 527};
        const ViewRow kDebuffView{kDebuff, {0, 0, 0}, "-", 0, "DEBUFF", "-", 0, 527};
        const ViewRow kStunView{kStun, {0, 0, 0}, "-", 1, "", "-", 0, 527};
        const ViewRow kTintedView{kTinted, {1, 2, 3}, "IconTint", 0, "", "-", 0, 527};
        const ViewRow kSwapView{kKind376, {0, 0, 0}, "-", 0, "", "Swap376", 7, 527};
        // Colour, icon and "BUFF" are all filled in but lie at or beyond the cut at 327, so the
        // tests expect none of them to take effect.
        const ViewRow kNoColourView{kNoKind, {9, 9, 9}, "IconCut", 0, "BUFF", "-", 0, 327};
        const ViewRow kCutGroupView{kCutGroup, {0, 0, 0}, "IconGroup", 0, "DEBUFF", "-", 0, 510};
        const ViewRow kCutIconView{kCutIcon, {0, 0, 0}, "IconLong", 0, "", "-", 0, 340};
        SubStateRow kShort{"Short", 0, {0, 19, 38, 0}, 60};
        ASSERT_TRUE(m_kFolder.IsValid());
        // Sub-state rows hold name, type and four effect slots. Stun and Freeze set only the type,
        // so the counts expected for them come from types 67 and 68, not from slots.
        ASSERT_TRUE(
            abstatetest::LoadAbStateTables(m_kFolder, kStates,
                                           {kBuffView, kDebuffView, kStunView, kTintedView,
                                            kSwapView, kNoColourView, kCutGroupView, kCutIconView},
                                           {{"Root", 0, {0, 0, 19, 0}},
                                            {"Silence", 0, {25, 0, 0, 0}},
                                            {"Slow", 0, {0, 0, 0, 38}},
                                            {"Stun", 67},
                                            {"Freeze", 68},
                                            kShort}));
        m_pkWindowsBefore = SetCharWindowHooks(&m_kWindows);
        m_pkSocialBefore = SetCharSocialHooks(&m_kSocial);
    }

    // Must run before the fixture dies, as the global hooks point at its members m_kWindows and
    // m_kSocial. The release must bear a second call: one test has already released the tables
    // itself.
    void TearDown() override {
        SetCharWindowHooks(m_pkWindowsBefore);
        SetCharSocialHooks(m_pkSocialBefore);
        abstatetest::ReleaseAbStateTables();
    }

    TempFolder m_kFolder;
    RecordingWindows m_kWindows;
    RecordingSocial m_kSocial;
    // Null until SetUp stores the hooks before. GoogleTest runs TearDown even after a fatal
    // failure in SetUp, and restoring null then just leaves the default hooks in place.
    CharWindowHooks* m_pkWindowsBefore = nullptr;
    CharSocialHooks* m_pkSocialBefore = nullptr;
    RecordingHolder m_kHolder;
};

std::vector<std::uint16_t> IdsOf(const AbStateHolder& kHolder) {
    std::vector<std::uint16_t> kIds;
    for (const AbStateEntry& kEntry : kHolder.GetAbStateList()) {
        kIds.push_back(kEntry.m_usId);
    }
    return kIds;
}

} // namespace

TEST_F(AbStateHolderTest, ConstructionHasTheDefaults) {
    // -1 stands for no step taken yet; the first StepAbStateTimes only stores the time.
    EXPECT_EQ(m_kHolder.GetAbStateTickTime(), -1.0f);
    EXPECT_TRUE(m_kHolder.GetAbStateList().empty());
    EXPECT_EQ(m_kHolder.GetVisibleFlag(), 1u);
    EXPECT_EQ(m_kHolder.GetNotStealthed(), 1u);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), 0u);
    EXPECT_EQ(m_kHolder.GetAbEffect19Count() + m_kHolder.GetAbEffect25Count() +
                  m_kHolder.GetAbEffect38Count() + m_kHolder.GetAbKind335Count() +
                  m_kHolder.GetAbKind336Count() + m_kHolder.GetAbKind337Count(),
              0u);
    // 1 while nothing hides or stealths the character; the cases with kinds 75, 199 and 77 expect
    // 0.
    EXPECT_EQ(m_kHolder.UpdateSpectralGlow(), 1u);
}

// A second add of a held id returns false and overwrites the remaining time, whatever the refresh
// byte says; the byte only decides whether AddAbStateEffect runs again.
TEST_F(AbStateHolderTest, AddingAgainReplacesTheTimeAndRefreshesOnlyWithTheRefreshByte) {
    const struct {
        std::uint16_t usId;
        Calls kEffects;
    } akCases[] = {
        {kBuff, {"add 1", "add 1"}},   // refresh byte 1
        {kDebuff, {"add 2"}},          // refresh byte 0
        {kHide75, {"add 3"}},          // no view row
        {kStun, {"add 12", "add 12"}}, // refresh byte 1; counted once
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usId);
        RecordingHolder kHolder;
        EXPECT_TRUE(kHolder.AddAbState(kCase.usId, 5.0f, 0));
        EXPECT_FALSE(kHolder.AddAbState(kCase.usId, 8.5f, 0));
        EXPECT_EQ(kHolder.m_kEffects, kCase.kEffects);
        ASSERT_EQ(kHolder.GetAbStateList().size(), 1u);
        EXPECT_EQ(kHolder.GetAbStateList().front().m_fRemainingTime, 8.5f);
        // Type 67 adds one to both counts. The repeated effect step for kStun must not raise them
        // to 2, or a single removal would leave 1 behind.
        EXPECT_EQ(kHolder.GetAbEffect19Count(), kCase.usId == kStun ? 1u : 0u);
        EXPECT_EQ(kHolder.GetAbEffect25Count(), kCase.usId == kStun ? 1u : 0u);
    }
    // A second add lists nothing more.
    EXPECT_EQ(m_kWindows.m_kCalls, (Calls{"buff 12 1", "debuff 12 2"}));
}

TEST_F(AbStateHolderTest, TheNewEntryCarriesItsFlagAndIsListedForItsEffects) {
    EXPECT_TRUE(m_kHolder.BeginAbStateAction(kDebuff, -1.0f, 1));
    EXPECT_TRUE(m_kHolder.AddAbState(kBuff, 3.0f, 0));
    EXPECT_EQ(m_kHolder.m_kEffects, (Calls{"add 2 s", "add 1"}));
    const AbStateEntry* pkEntry = m_kHolder.FindAbState(kDebuff);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->m_ucFlag, 1u);
    EXPECT_EQ(pkEntry->m_fRemainingTime, -1.0f);
    EXPECT_EQ(pkEntry->m_uiEffect, 0u);
    EXPECT_EQ(pkEntry->m_uiSecondEffect, 0u);
    EXPECT_STREQ(pkEntry->m_acEndEffectName, "-");
    EXPECT_EQ(m_kHolder.FindAbState(kNoRows), nullptr);
    EXPECT_EQ(IdsOf(m_kHolder), (std::vector<std::uint16_t>{kDebuff, kBuff}));
}

TEST_F(AbStateHolderTest, RemovingAndClearingEndEachEntryWhileItIsListed) {
    for (const std::uint16_t usId : {kBuff, kDebuff, kHide75}) {
        m_kHolder.AddAbState(usId, 1.0f, 0);
    }
    m_kHolder.m_kEffects.clear();
    // Here true means silent, hence "remove 2 s"; EndAbStateAction passes false, hence "remove 3".
    EXPECT_TRUE(m_kHolder.RemoveAbState(kDebuff, true));
    EXPECT_FALSE(m_kHolder.RemoveAbState(kDebuff, false)) << "no entry any more";
    m_kHolder.EndAbStateAction(kHide75);
    EXPECT_EQ(m_kHolder.m_kEffects, (Calls{"remove 2 s", "remove 3"}));
    EXPECT_EQ(IdsOf(m_kHolder), (std::vector<std::uint16_t>{kBuff}));

    // ClearAbStates takes the opposite sense: true runs the effect steps aloud, false makes them
    // silent. Both ways each entry gets its step, in list order and while still listed.
    const struct {
        bool bWithEffects;
        const char* pcStep;
    } akCases[] = {{true, "remove 1"}, {false, "remove 1 s"}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.bWithEffects);
        RecordingHolder kHolder;
        kHolder.AddAbState(kBuff, 1.0f, 0);
        kHolder.AddAbState(kTinted, 1.0f, 0);
        // Without a colour set beforehand, the check for 0 after clearing would prove nothing.
        ASSERT_NE(kHolder.GetAbStateColour(), 0u);
        kHolder.m_kEffects.clear();
        kHolder.ClearAbStates(kCase.bWithEffects);
        EXPECT_EQ(kHolder.m_kEffects,
                  (Calls{kCase.pcStep, kCase.bWithEffects ? "remove 15" : "remove 15 s"}));
        EXPECT_TRUE(kHolder.GetAbStateList().empty());
        EXPECT_EQ(kHolder.GetAbStateColour(), 0u);
    }
}

TEST_F(AbStateHolderTest, TheCountersFollowTheKindsAndTheSubStates) {
    struct Counters {
        std::uint32_t uiEffect19, uiEffect25, uiEffect38, uiVisible, uiNotStealthed, ui335, ui336,
            ui337, uiGlow;
    };
    // The resting values: the visible flag, the not-stealthed flag and the glow answer are 1, the
    // six counts 0. Each case must come back to them after its removal.
    const Counters kNone{0, 0, 0, 1, 1, 0, 0, 0, 1};
    const struct {
        std::uint16_t usId;
        Counters kAdded;
    } akCases[] = {
        {kHide75, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {kHide199, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {kStealth, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {kKind335, {0, 0, 0, 1, 1, 1, 0, 0, 1}},
        {kKind336, {0, 0, 0, 1, 1, 0, 1, 0, 1}},
        {kKind337, {0, 0, 0, 1, 1, 0, 0, 1, 1}},
        {kRoot, {1, 0, 0, 1, 1, 0, 0, 0, 1}},
        {kSilence, {0, 1, 0, 1, 1, 0, 0, 0, 1}},
        {kSlow, {0, 0, 1, 1, 1, 0, 0, 0, 1}},
        {kStun, {1, 1, 0, 1, 1, 0, 0, 0, 1}},
        {kFreeze, {1, 0, 0, 1, 1, 0, 0, 0, 1}},
        {kBuff, kNone},
        {kShortSub, {1, 0, 0, 1, 1, 0, 0, 0, 1}}, // slot 3 (38) lies beyond the row
        {kNoSubState, kNone},
        {kNoKind, kNone}, // no kind: no hiding
        {kNoRows, kNone},
    };
    const auto Expect = [](RecordingHolder& kHolder, const Counters& kWanted) {
        EXPECT_EQ(kHolder.GetAbEffect19Count(), kWanted.uiEffect19);
        EXPECT_EQ(kHolder.GetAbEffect25Count(), kWanted.uiEffect25);
        EXPECT_EQ(kHolder.GetAbEffect38Count(), kWanted.uiEffect38);
        EXPECT_EQ(kHolder.GetVisibleFlag(), kWanted.uiVisible);
        EXPECT_EQ(kHolder.GetNotStealthed(), kWanted.uiNotStealthed);
        EXPECT_EQ(kHolder.GetAbKind335Count(), kWanted.ui335);
        EXPECT_EQ(kHolder.GetAbKind336Count(), kWanted.ui336);
        EXPECT_EQ(kHolder.GetAbKind337Count(), kWanted.ui337);
        EXPECT_EQ(kHolder.UpdateSpectralGlow(), kWanted.uiGlow);
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usId);
        RecordingHolder kHolder;
        kHolder.AddAbState(kCase.usId, 2.0f, 0);
        Expect(kHolder, kCase.kAdded);
        kHolder.RemoveAbState(kCase.usId, false);
        Expect(kHolder, kNone);
    }

    // Counts add up, and a flag stays down while another state of its kinds is held.
    for (const std::uint16_t usId : {kRoot, kStun, kFreeze, kHide75, kHide199, kStealth}) {
        m_kHolder.AddAbState(usId, 2.0f, 0);
    }
    // kRoot brings 19 through its slot, kStun and kFreeze through their types: 3 in all. Effect 25
    // comes from kStun alone, so removing it leaves 2 and 0.
    EXPECT_EQ(m_kHolder.GetAbEffect19Count(), 3u);
    EXPECT_EQ(m_kHolder.GetAbEffect25Count(), 1u);
    m_kHolder.RemoveAbState(kHide75, false);
    EXPECT_EQ(m_kHolder.GetVisibleFlag(), 0u) << "kind 199 is still held";
    m_kHolder.RemoveAbState(kHide199, false);
    EXPECT_EQ(m_kHolder.GetVisibleFlag(), 1u);
    m_kHolder.RemoveAbState(kStun, false);
    EXPECT_EQ(m_kHolder.GetAbEffect19Count(), 2u);
    EXPECT_EQ(m_kHolder.GetAbEffect25Count(), 0u);
    m_kHolder.ClearAbStates(false);
    Expect(m_kHolder, kNone);
}

TEST_F(AbStateHolderTest, TheColourComesFromTheLatestTintedEntry) {
    // First component in the low byte: 10 + 20 * 256 + 30 * 65536 = 1971210, or 0x1E140A.
    const std::uint32_t kBuffColour = 10u | 20u << 8 | 30u << 16;
    const std::uint32_t kTintColour = 1u | 2u << 8 | 3u << 16;
    m_kHolder.AddAbState(kBuff, 1.0f, 0);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kBuffColour);
    m_kHolder.AddAbState(kDebuff, 1.0f, 0);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kBuffColour) << "a colour of 0 changes nothing";
    m_kHolder.AddAbState(kNoKind, 1.0f, 0);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kBuffColour) << "a row cut inside the colour";
    m_kHolder.AddAbState(kTinted, 1.0f, 0);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kTintColour);
    m_kHolder.AddAbState(kBuff, 2.0f, 0);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kTintColour) << "only a new entry sets it";
    // The colour is found again from the entries left: kDebuff has 0 and kNoKind has none, which
    // leaves kBuff's.
    m_kHolder.RemoveAbState(kTinted, false);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kBuffColour);
    m_kHolder.AddAbState(kTinted, 1.0f, 0);
    m_kHolder.RemoveAbState(kBuff, false);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), kTintColour);
    m_kHolder.RemoveAbState(kTinted, false);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), 0u);
}

TEST_F(AbStateHolderTest, TheGroupTextRoutesTheStateToTheBuffOrDebuffList) {
    // Six states, two listings: kHide75 and kNoRows have no view row, and the cut rows carry
    // "BUFF" and "DEBUFF" texts that must not be read.
    for (const std::uint16_t usId : {kBuff, kDebuff, kHide75, kCutGroup, kNoKind, kNoRows}) {
        m_kHolder.AddAbState(usId, 1.0f, 0);
    }
    // kCutGroup's row ends inside its group text; kNoKind's row ends before it.
    EXPECT_EQ(m_kWindows.m_kCalls, (Calls{"buff 12 1", "debuff 12 2"}));
    m_kWindows.m_kCalls.clear();
    m_kHolder.RemoveAbState(kBuff, false);
    m_kHolder.RemoveAbState(kHide75, false);
    // Even a silent clear takes kDebuff off its list. The states that were not listed give no
    // "unlist" call, neither here nor on removal.
    m_kHolder.ClearAbStates(false);
    EXPECT_EQ(m_kWindows.m_kCalls, (Calls{"unlist 12 1", "unlist 12 2"}));
}

TEST_F(AbStateHolderTest, TheGuildQuitStateShowsThePanelAndSetsTheFlagOfThePlayer) {
    // Two rounds per case: the first ends through RemoveAbState, the second through ClearAbStates,
    // and both must switch panel and flag off again. Another character's state touches neither.
    const struct {
        bool bMainChar;
        Calls kWindows;
        Calls kSocial;
    } akCases[] = {
        {true,
         {"panel on", "panel off", "panel on", "panel off"},
         {"flag on", "flag off", "flag on", "flag off"}},
        {false, {}, {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.bMainChar);
        m_kWindows.m_kCalls.clear();
        m_kSocial.m_kCalls.clear();
        RecordingHolder kHolder;
        kHolder.m_bMainChar = kCase.bMainChar;
        kHolder.AddAbState(kGuildQuit, 1.0f, 0);
        kHolder.AddAbState(kGuildQuit, 2.0f, 0); // held already: nothing again
        kHolder.RemoveAbState(kGuildQuit, false);
        kHolder.AddAbState(kGuildQuit, 1.0f, 0);
        kHolder.ClearAbStates(false);
        EXPECT_EQ(m_kWindows.m_kCalls, kCase.kWindows);
        EXPECT_EQ(m_kSocial.m_kCalls, kCase.kSocial);
    }
}

TEST_F(AbStateHolderTest, TheQueriesReadTheEntriesRows) {
    EXPECT_FALSE(m_kHolder.HasAbStateKind(10));
    EXPECT_FALSE(m_kHolder.FirstAbStateKindIs(10));
    EXPECT_EQ(m_kHolder.FindAbStateBySubType(67), nullptr);

    // The two states without a readable kind come first, so FirstAbStateKindIs has to pass over
    // them to reach kDebuff's 11. kRoot comes last, so that the search for type 0 has to go
    // through the whole list.
    for (const std::uint16_t usId :
         {kNoRows, kNoKind, kDebuff, kBuff, kStun, kFreeze, kTinted, kCutIcon, kRoot}) {
        m_kHolder.AddAbState(usId, 1.0f, 0);
    }
    EXPECT_TRUE(m_kHolder.HasAbStateKind(10));
    EXPECT_TRUE(m_kHolder.HasAbStateKind(12));
    EXPECT_FALSE(m_kHolder.HasAbStateKind(75)) << "kNoKind's row has no kind";
    EXPECT_FALSE(m_kHolder.HasAbStateKind(0));
    EXPECT_TRUE(m_kHolder.FirstAbStateKindIs(11)) << "the first entry with a kind";
    EXPECT_FALSE(m_kHolder.FirstAbStateKindIs(10));

    // Type 0 finds kRoot and not an earlier entry that names no sub-state: absence is not type 0.
    const struct {
        std::uint32_t uiType;
        std::uint16_t usFound; // 0: none
    } akTypes[] = {{67, kStun}, {68, kFreeze}, {0, kRoot}, {66, 0}};
    for (const auto& kCase : akTypes) {
        SCOPED_TRACE(kCase.uiType);
        const AbStateEntry* pkFound = m_kHolder.FindAbStateBySubType(kCase.uiType);
        EXPECT_EQ(pkFound != nullptr ? pkFound->m_usId : 0, kCase.usFound);
        EXPECT_EQ(m_kHolder.HasAbStateSubType(kCase.uiType), kCase.usFound != 0);
    }

    std::vector<const AbStateEntry*> kIcons;
    m_kHolder.CollectAbStateIcons(kIcons);
    std::vector<std::uint16_t> kIconIds;
    for (const AbStateEntry* pkEntry : kIcons) {
        kIconIds.push_back(pkEntry->m_usId);
    }
    // kNoKind's and kCutIcon's view rows end before or inside the icon; kDebuff names "-".
    EXPECT_EQ(kIconIds, (std::vector<std::uint16_t>{kBuff, kTinted}));
}

TEST_F(AbStateHolderTest, TheCountdownStepsEveryTimeThatIsNotNegative) {
    // The three starts cover a running time, a negative one and one just at 0. Expired entries
    // stay on the list; the countdown ends nothing.
    m_kHolder.AddAbState(kBuff, 5.0f, 0);
    m_kHolder.AddAbState(kDebuff, -1.0f, 0);
    m_kHolder.AddAbState(kHide75, 0.0f, 0);
    const auto Times = [&] {
        std::vector<float> kTimes;
        for (const AbStateEntry& kEntry : m_kHolder.GetAbStateList()) {
            kTimes.push_back(kEntry.m_fRemainingTime);
        }
        return kTimes;
    };
    // Each step subtracts the time since the one before: at 12.5 that is 2.5, so 5 becomes 2.5 and
    // 0 becomes -2.5. At 17.0 it is 3.5 and 1.5 becomes -2, after which the entry stands still.
    // The values are exact in binary, so the floats can be compared for equality.
    const struct {
        float fNow;
        std::vector<float> kTimes;
    } akSteps[] = {
        {10.0f, {5.0f, -1.0f, 0.0f}},  // the first step only takes the time
        {12.5f, {2.5f, -1.0f, -2.5f}}, // 0 is not negative
        {13.5f, {1.5f, -1.0f, -2.5f}}, // -2.5 is
        {17.0f, {-2.0f, -1.0f, -2.5f}}, {18.0f, {-2.0f, -1.0f, -2.5f}},
    };
    for (const auto& kStep : akSteps) {
        SCOPED_TRACE(kStep.fNow);
        m_kHolder.StepAbStateTimes(kStep.fNow);
        EXPECT_EQ(m_kHolder.GetAbStateTickTime(), kStep.fNow);
        EXPECT_EQ(Times(), kStep.kTimes);
    }
}

TEST_F(AbStateHolderTest, EachEndingKindRunsItsOwnSteps) {
    const Calls kNothing;
    // Destruction suppresses the steps of 372 and 373 and the re-equip of 376, while the speed
    // trail of 367 and the unlock of 376 still run. For 373 the player gets no "show" steps, and
    // 374 refreshes the window for the player alone.
    const struct {
        std::uint32_t uiKind;
        Calls kOther;      // another character's, not being destroyed
        Calls kMain;       // the player's, not being destroyed
        Calls kDestroying; // another character's, being destroyed
    } akCases[] = {
        {367, {"speed trail"}, {"speed trail"}, {"speed trail"}},
        {368, kNothing, kNothing, kNothing},
        {369, kNothing, kNothing, kNothing},
        {370, kNothing, kNothing, kNothing},
        {371, kNothing, kNothing, kNothing},
        {372, {"replace 29 Swap376 7"}, {"replace 29 Swap376 7"}, kNothing},
        {373, {"spectral", "show 29", "show 1"}, {"spectral"}, kNothing},
        {374, kNothing, {"window"}, kNothing},
        {375, kNothing, kNothing, kNothing},
        {376, {"unlock", "re-equip"}, {"unlock", "re-equip"}, {"unlock"}},
    };
    for (const auto& kCase : akCases) {
        for (int iMode = 0; iMode < 3; iMode++) {
            SCOPED_TRACE(std::to_string(kCase.uiKind) + " mode " + std::to_string(iMode));
            RecordingHolder kHolder;
            kHolder.m_bMainChar = iMode == 1;
            kHolder.m_bDestroying = iMode == 2;
            // Turns the kind back into its id: 372 gives 20 + 372 - 367 = 25.
            const std::uint16_t usId = static_cast<std::uint16_t>(kKind367 + kCase.uiKind - 367);
            // A kind-376 bystander for the kind-372 swap, unless it is the state that ends.
            if (usId != kKind376) {
                // When kind 372 ends, the replacement effect is read from this entry's view row,
                // not from the ending one: id 29, "Swap376", attach kind 7. For kind 373 it is
                // also the first entry shown.
                kHolder.AddAbState(kKind376, 1.0f, 0);
            }
            kHolder.AddAbState(usId, 1.0f, 0);
            // A second entry that stays: after kind 373 ends, the held ones are shown in list
            // order, 29 and then 1, without the one that ended.
            kHolder.AddAbState(kBuff, 1.0f, 0);
            kHolder.m_kEnds.clear();
            kHolder.RemoveAbState(usId, false);
            EXPECT_EQ(kHolder.m_kEnds, iMode == 0   ? kCase.kOther
                                       : iMode == 1 ? kCase.kMain
                                                    : kCase.kDestroying);
        }
    }
}

TEST_F(AbStateHolderTest, TheSpectralEndShowsTheCharacterUnlessAHidingStateIsHeld) {
    // With kHide199 held the flag stays 0, since showing the character would undo that state.
    // While destroying, the guarded end steps are skipped and the 0 set by hand remains.
    const struct {
        bool bHiding;
        bool bDestroying;
        std::uint32_t uiVisible;
    } akCases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.bHiding) + std::to_string(kCase.bDestroying));
        RecordingHolder kHolder;
        if (kCase.bHiding) {
            kHolder.AddAbState(kHide199, 1.0f, 0);
        }
        kHolder.AddAbState(kKind367 + 6, 1.0f, 0); // kind 373
        kHolder.SetVisibleFlag(0);                 // as the spectral start leaves it
        kHolder.m_bDestroying = kCase.bDestroying;
        kHolder.RemoveAbState(kKind367 + 6, false);
        EXPECT_EQ(kHolder.GetVisibleFlag(), kCase.uiVisible);
    }
}

TEST_F(AbStateHolderTest, ClearingADestroyedCharacterSkipsTheGuardedSteps) {
    // Kind 376 is on the list while 372 ends, so without the guard a "replace 29 Swap376 7" would
    // be logged. The log follows list order: nothing for 372, "unlock" without "re-equip" for 376,
    // then the speed trail.
    m_kHolder.AddAbState(kKind367 + 5, 1.0f, 0); // kind 372
    m_kHolder.AddAbState(kKind376, 1.0f, 0);
    m_kHolder.AddAbState(kKind367, 1.0f, 0);
    m_kHolder.m_bDestroying = true;
    m_kHolder.ClearAbStates(true);
    EXPECT_EQ(m_kHolder.m_kEnds, (Calls{"unlock", "speed trail"}));
    EXPECT_TRUE(m_kHolder.GetAbStateList().empty());
}

TEST_F(AbStateHolderTest, StatesWithoutRowsAreHeldAndCountForNothing) {
    abstatetest::ReleaseAbStateTables();
    // Among the ids are ones that would hide the character, open the panel or unlock the look if
    // their rows were found, so the quiet results below show that a missing row is passed over.
    for (const std::uint16_t usId : {kBuff, kHide75, kGuildQuit, kKind376, kNoRows}) {
        m_kHolder.m_bMainChar = true;
        EXPECT_TRUE(m_kHolder.AddAbState(usId, 1.0f, 0));
    }
    EXPECT_EQ(m_kHolder.GetAbStateList().size(), 5u);
    EXPECT_EQ(m_kHolder.GetVisibleFlag(), 1u);
    EXPECT_EQ(m_kHolder.GetAbStateColour(), 0u);
    EXPECT_FALSE(m_kHolder.HasAbStateKind(10));
    // Asks for 0 on purpose: a missing row must not be taken for a row full of zeros.
    EXPECT_FALSE(m_kHolder.FirstAbStateKindIs(0));
    EXPECT_FALSE(m_kHolder.HasAbStateSubType(0));
    std::vector<const AbStateEntry*> kIcons;
    m_kHolder.CollectAbStateIcons(kIcons);
    EXPECT_TRUE(kIcons.empty());
    m_kHolder.StepAbStateTimes(1.0f);
    m_kHolder.RemoveAbState(kBuff, false);
    m_kHolder.ClearAbStates(true);
    EXPECT_TRUE(m_kHolder.GetAbStateList().empty());
    EXPECT_TRUE(m_kHolder.m_kEnds.empty());
    EXPECT_TRUE(m_kWindows.m_kCalls.empty());
    EXPECT_TRUE(m_kSocial.m_kCalls.empty());
}

// A plain TEST, because the fixture would have installed its own hooks and the first
// SetCharWindowHooks could not return null. It also relies on earlier tests having restored
// theirs.
TEST(AbStateHookDefaults, InstallingReturnsTheHooksBeforeAndTheDefaultsDoNothing) {
    RecordingWindows kWindows;
    RecordingSocial kSocial;
    EXPECT_EQ(SetCharWindowHooks(&kWindows), nullptr);
    EXPECT_EQ(&GetCharWindowHooks(), &kWindows);
    EXPECT_EQ(SetCharWindowHooks(nullptr), &kWindows);
    // The getter returns a reference even with no hook installed: a default object stands in, so
    // callers need no null check.
    EXPECT_NE(&GetCharWindowHooks(), &kWindows);
    EXPECT_EQ(SetCharSocialHooks(&kSocial), nullptr);
    EXPECT_EQ(SetCharSocialHooks(nullptr), &kSocial);

    char acName[16] = "untouched";
    EXPECT_FALSE(GetCharSocialHooks().GetAcademyName16(acName));
    EXPECT_STREQ(acName, "untouched");
}
