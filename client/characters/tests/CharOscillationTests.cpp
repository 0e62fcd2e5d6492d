// The oscillation events of animations: the category keys and their two-digit preset keys as
// the queues take them, the events that fire once the sequence passes them (the camera-shake
// option, a sequence that does not animate, time order), who shakes the camera by category
// (the player's own character, monsters, other players with and without a party), the
// character's own "DmgOsc" shake and an unknown category.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/CamOscillator.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

constexpr std::uint32_t kSequenceId = 301000;

// "EffectViewInfo.brn" (18 bytes): id, amplitude, period and decay in hundredths, the option.
Row ShakeRow(std::uint16_t usId, std::uint32_t uiAmplitude) {
    // The fields lie at 0, 2, 6 and 10, and the option at 14 stays 0 from the fill. In hundredths,
    // the period of 10 means 0.1 and the decay of 50 means 0.5.
    Row kRow(18, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 2, uiAmplitude);
    PutU32(kRow, 6, 10);
    PutU32(kRow, 10, 50);
    return kRow;
}

// A sequence whose time and play state the tests set.
class TestSequence : public NiControllerSequence {
public:
    void Set(float fTime, bool bPlaying) {
        // The time and play state are written directly, with no animator update, so a test can
        // place the sequence at any moment. The end at 2.0 lies beyond each time the tests use.
        m_fPrevLocalTime = fTime;
        SetEndKeyTime(2.0f);
        m_uiPlayState = bPlaying ? ANIMATING : INACTIVE;
    }
};

using KeySpec = looktest::TextKeySpec;

// The world camera, the option window and the party as the tests set them; the camera records
// the presets it is shaken with.
class Upstairs : public CharWorldHooks, public CharWindowHooks, public CharSocialHooks {
public:
    // The pointer is kept, not the data behind it, so the tests can compare it with Preset and
    // know which table row was used.
    void ShakeCamera(const std::uint8_t* pucPreset) override { m_kShakes.push_back(pucPreset); }
    bool IsCameraShaking() override { return m_bCameraShaking; }
    bool IsCamShakeOn() override { return m_bOptionOn; }
    std::uint32_t GetPartyMemberCount() override { return m_uiPartyCount; }
    bool IsPartyMember(const Char& kChar) override { return m_kMembers.count(&kChar) != 0; }

    std::vector<const std::uint8_t*> m_kShakes;
    bool m_bCameraShaking = false;
    // By default the option is on, the camera is still and there is no party, so a test states
    // only what it changes.
    bool m_bOptionOn = true;
    std::uint32_t m_uiPartyCount = 0;
    std::set<const Char*> m_kMembers;
};

class CharOscillationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        const std::string kPath = m_kFolder.PathOf(EffectViewInfoHolder::kFileName);
        // Only ids 0, 1, 2, 3 and 7 exist, each with its own amplitude. The gaps matter: a key
        // that names 42 finds no row.
        ASSERT_TRUE(WriteTableRows(kPath, EffectViewInfoHolder::kVersion,
                                   {ShakeRow(0, 100), ShakeRow(1, 200), ShakeRow(2, 300),
                                    ShakeRow(3, 400), ShakeRow(7, 700)}));
        ASSERT_TRUE(EffectViewInfoHolder::Load(kPath.c_str()));
        // Each setter returns the hooks that were in place. They are kept so that TearDown can put
        // them back before m_kUpstairs, which the global hooks point to, is destroyed.
        m_pkWorldBefore = SetCharWorldHooks(&m_kUpstairs);
        m_pkWindowsBefore = SetCharWindowHooks(&m_kUpstairs);
        m_pkSocialBefore = SetCharSocialHooks(&m_kUpstairs);
        // The sink captures this fixture, so it must not stay installed beyond the test.
        m_kSinkBefore =
            SetDebugOutputSink([this](const char* pcText) { m_kLines.push_back(pcText); });
        PublishFrameTime(40.0f);
        Animate();
    }

    void TearDown() override {
        SetDebugOutputSink(m_kSinkBefore);
        SetCharSocialHooks(m_pkSocialBefore);
        SetCharWindowHooks(m_pkWindowsBefore);
        SetCharWorldHooks(m_pkWorldBefore);
        m_kChar.m_spActorManager = nullptr;
        EffectViewInfoHolder::ReleaseInstance();
    }

    // Animate
    //   Gives the character an animator whose current sequence is m_spSequence, at time 0 and
    //   animating.
    void Animate() {
        NiKFMFile* pkFile = new NiKFMFile;
        pkFile->SetModel("model.nif", "Root");
        m_kChar.m_spActorManager = new NiKFMAnimator(pkFile, false);
        m_spModel = new NiNode;
        // The animator looks for the model root by the name given in the file object, so this must
        // be the same "Root" as in SetModel.
        m_spModel->SetName("Root");
        ASSERT_TRUE(m_kChar.m_spActorManager->RebuildForModel(m_spModel));
        m_spSequence = new TestSequence;
        m_spSequence->Set(0.0f, true);
        ASSERT_TRUE(m_kChar.m_spActorManager->ChangeSequence(kSequenceId, m_spSequence));
        // The character finds its current sequence through this id, so it has to match the one the
        // sequence was registered under. The check after it fails early if the two ever drift
        // apart.
        m_kChar.m_iSequenceId = static_cast<std::int32_t>(kSequenceId);
        ASSERT_EQ(m_kChar.GetCurrentSequenceObject(), m_spSequence);
    }

    // Keys
    //   The current sequence's text keys become these.
    void Keys(const std::vector<KeySpec>& kKeys) { looktest::SetTextKeys(*m_spSequence, kKeys); }

    // At
    //   The sequence at fTime, then DoOscillation.
    void At(float fTime, bool bPlaying = true) {
        m_spSequence->Set(fTime, bPlaying);
        // Only the queued events are handled here. Text keys are not read, so a test must call
        // ProcessTextKeys first or fill a queue itself.
        m_kChar.DoOscillation();
    }

    std::size_t Queued() const {
        std::size_t uiCount = 0;
        // This counts the character's own array of queues. A queue that is only entered in the
        // map, like the one in the last test, is not included.
        for (const Char::OscQueue& kQueue : m_kChar.m_kOscQueue) {
            uiCount += kQueue.size();
        }
        return uiCount;
    }

    // Returns a pointer into the loaded table, or null for an id without a row. It is usable only
    // between loading and releasing the table.
    static const std::uint8_t* Preset(std::uint16_t usId) { return FindEffectViewInfo(usId); }

    TempFolder m_kFolder;
    Upstairs m_kUpstairs;
    CharWorldHooks* m_pkWorldBefore = nullptr;
    CharWindowHooks* m_pkWindowsBefore = nullptr;
    CharSocialHooks* m_pkSocialBefore = nullptr;
    DebugOutputSink m_kSinkBefore;
    std::vector<std::string> m_kLines;
    NiNodePtr m_spModel;
    NiRefPtr<TestSequence> m_spSequence;
    Char m_kChar;
};

} // namespace

TEST_F(CharOscillationTest, EachCategoryKeyQueuesThePresetOfItsTwoDigitKey) {
    using Queue = std::vector<std::pair<float, const std::uint8_t*>>;
    struct Case {
        const char* pcName;
        std::vector<KeySpec> kKeys;
        std::uint32_t uiCategory;
        Queue kQueue;
    };
    // A preset key 0.00005 seconds to either side still belongs to the category key, while one
    // 0.0002 away does not. The event takes the category key's time and falls back to preset 0
    // when no two-character key is close enough.
    const Case kCases[] = {
        {"a preset key 0.00005 s later",
         {{0.5f, "DmgOsc"}, {0.50005f, "03"}},
         8,
         {{0.5f, Preset(3)}}},
        {"a preset key before its category key",
         {{0.49995f, "02"}, {0.5f, "MyCamOsc"}},
         4,
         {{0.5f, Preset(2)}}},
        {"no preset key: preset 0", {{0.3f, "AllCamOsc"}}, 7, {{0.3f, Preset(0)}}},
        {"a preset key 0.0002 s away is another moment's",
         {{0.3f, "FMyCamOsc"}, {0.3002f, "03"}},
         0,
         {{0.3f, Preset(0)}}},
        {"the first two-character key at the time wins",
         {{0.2f, "EneCamOsc"}, {0.2f, "01"}, {0.2f, "02"}},
         5,
         {{0.2f, Preset(1)}}},
        {"keys of another length are no preset",
         {{0.2f, "ParCamOsc"}, {0.2f, "003"}, {0.2f, "7"}, {0.2f, "02"}},
         6,
         {{0.2f, Preset(2)}}},
        {"a preset the table lacks", {{0.2f, "FAllCamOsc"}, {0.2f, "42"}}, 3, {{0.2f, nullptr}}},
        {"a preset number of two digits",
         {{0.2f, "FEneCamOsc"}, {0.2f, "07"}},
         1,
         {{0.2f, Preset(7)}}},
        {"the text must match exactly",
         {{0.1f, "dmgosc"}, {0.2f, "DmgOsc "}, {0.3f, "DmgOscX"}, {0.4f, "FParCamOsc"}},
         2,
         {{0.4f, Preset(0)}}},
        {"several keys of a category in time order",
         {{0.6f, "DmgOsc"}, {0.6f, "01"}, {0.2f, "DmgOsc"}, {0.2f, "02"}, {0.4f, "DmgOsc"}},
         8,
         {{0.2f, Preset(2)}, {0.4f, Preset(0)}, {0.6f, Preset(1)}}},
    };
    for (const Case& kCase : kCases) {
        // What the sequence before left queued goes.
        m_kChar.m_kOscQueue[(kCase.uiCategory + 1) % Char::kOscCategories].emplace(0.9f, nullptr);
        Keys(kCase.kKeys);
        m_kChar.ProcessTextKeys();
        const Char::OscQueue& kQueue = m_kChar.m_kOscQueue[kCase.uiCategory];
        // The order is compared too: keys given at 0.6, 0.2 and 0.4 must come out as 0.2, 0.4 and
        // 0.6, each still with its own preset.
        EXPECT_EQ(Queue(kQueue.begin(), kQueue.end()), kCase.kQueue) << kCase.pcName;
        EXPECT_EQ(Queued(), kCase.kQueue.size()) << kCase.pcName << ": only this category";
    }

    // The map names each category's queue.
    ASSERT_EQ(m_kChar.m_kOscQueues.size(), Char::kOscCategories);
    for (std::uint32_t i = 0; i < Char::kOscCategories; i++) {
        // The map holds pointers into the character's array, not copies, so events put into the
        // array are the ones DoOscillation finds through the map.
        EXPECT_EQ(m_kChar.m_kOscQueues.at(i), &m_kChar.m_kOscQueue[i]);
    }
}

TEST_F(CharOscillationTest, KeylessSequencesEmptyTheQueuesAndNoSequenceKeepsThem) {
    m_kChar.m_kOscQueue[4].emplace(0.1f, Preset(1));
    Keys({});
    m_kChar.ProcessTextKeys();
    EXPECT_EQ(Queued(), 0u) << "a sequence without keys empties them";

    m_kChar.m_kOscQueue[4].emplace(0.1f, Preset(1));
    // No key data at all is a different case from an empty list of keys, and both must empty the
    // queues.
    m_spSequence->SetTextKeys(nullptr);
    m_kChar.ProcessTextKeys();
    EXPECT_EQ(Queued(), 0u) << "so does one without key data";

    m_kChar.m_kOscQueue[4].emplace(0.1f, Preset(1));
    m_kChar.m_kOscQueue[8].emplace(0.2f, Preset(2));
    // With no current sequence, both ProcessTextKeys and DoOscillation leave the queues alone, so
    // the two events planted here survive.
    m_kChar.m_iSequenceId = Char::kNoSequence;
    ASSERT_EQ(m_kChar.GetCurrentSequenceObject(), nullptr);
    m_kChar.ProcessTextKeys();
    EXPECT_EQ(Queued(), 2u) << "without a current sequence nothing happens";
    m_kChar.DoOscillation();
    EXPECT_EQ(Queued(), 2u);

    // Only the queues' contents go. The map entries have to remain, since later events are reached
    // through them.
    m_kChar.ClearOscQueues();
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(m_kChar.m_kOscQueues.size(), Char::kOscCategories) << "the map stays";
}

TEST_F(CharOscillationTest, ADamageKeyShakesTheCharacterOnceTheSequencePassesIt) {
    Keys({{0.5f, "DmgOsc"}, {0.50005f, "03"}});
    m_kChar.ProcessTextKeys();
    At(0.49f);
    EXPECT_FALSE(m_kChar.m_kOscillator.IsActive()) << "not yet due";
    EXPECT_EQ(Queued(), 1u);

    At(0.51f);
    EXPECT_TRUE(m_kChar.m_kOscillator.IsActive());
    // Preset 3 was written with an amplitude of 400 hundredths, so 4.0 shows that the right row
    // was read and scaled.
    EXPECT_FLOAT_EQ(m_kChar.m_kOscillator.m_fAmplitude, 4.0f) << "preset 3";
    EXPECT_FLOAT_EQ(m_kChar.m_kOscillator.m_fLastTime, 40.0f) << "at the frame time";
    EXPECT_TRUE(m_kUpstairs.m_kShakes.empty()) << "the camera stays still";
    EXPECT_EQ(Queued(), 0u) << "fired once";

    // Resetting the shake makes a second firing visible. If the event were still queued, the
    // update at 0.9 would start it again.
    m_kChar.m_kOscillator.Reset();
    At(0.9f);
    EXPECT_FALSE(m_kChar.m_kOscillator.IsActive());
}

TEST_F(CharOscillationTest, EventsWaitWhileTheOptionIsOffOrTheSequenceRests) {
    Keys({{0.1f, "AllCamOsc"},
          {0.1f, "01"},
          {0.3f, "AllCamOsc"},
          {0.3f, "02"},
          {0.2f, "DmgOsc"},
          {0.8f, "AllCamOsc"}});
    m_kChar.ProcessTextKeys();
    // Six keys make four events: "01" and "02" are presets of the keys beside them and queue
    // nothing themselves.
    ASSERT_EQ(Queued(), 4u);

    m_kUpstairs.m_bOptionOn = false;
    // At 1.0 all four events are due, so the option alone holds them back. Being blocked does not
    // use them up.
    At(1.0f);
    EXPECT_TRUE(m_kUpstairs.m_kShakes.empty()) << "the option is off";
    EXPECT_FALSE(m_kChar.m_kOscillator.IsActive());
    EXPECT_EQ(Queued(), 4u) << "the events stay queued";

    m_kUpstairs.m_bOptionOn = true;
    At(1.0f, false);
    EXPECT_TRUE(m_kUpstairs.m_kShakes.empty()) << "the sequence does not animate";
    EXPECT_EQ(Queued(), 4u);

    // By 0.5 the events at 0.1, 0.2 and 0.3 are due. The two camera events shake in order of time,
    // the damage event goes to the character, and the one at 0.8 waits.
    At(0.5f);
    EXPECT_EQ(m_kUpstairs.m_kShakes, (std::vector<const std::uint8_t*>{Preset(1), Preset(2)}))
        << "in time order";
    EXPECT_TRUE(m_kChar.m_kOscillator.IsActive());
    EXPECT_EQ(m_kChar.m_kOscQueue[7].size(), 1u) << "the event at 0.8 stays";

    // The next sequence's keys replace what was left.
    m_kUpstairs.m_bOptionOn = false;
    Keys({{0.4f, "FAllCamOsc"}, {0.4f, "03"}});
    m_kChar.ProcessTextKeys();
    m_kUpstairs.m_bOptionOn = true;
    m_kUpstairs.m_kShakes.clear();
    // 1.0 lies past the old event at 0.8. Had it survived the new keys, preset 0 would appear in
    // the list beside preset 3.
    At(1.0f);
    EXPECT_EQ(m_kUpstairs.m_kShakes, std::vector<const std::uint8_t*>{Preset(3)});
}

TEST_F(CharOscillationTest, WhoseAnimationShakesTheCameraByCategory) {
    enum Who { kMonster, kRestingMonster, kOwn, kOwnInParty, kOther, kMember, kNonMember, kLone };
    struct Case {
        const char* pcName;
        Who eWho;
        bool bCameraShaking;
        // Categories 0 to 7: '1' shakes the camera.
        const char* pcShakes;
    };
    // A shake already running does not affect categories 0 to 3 but suppresses 5 to 7. It also
    // suppresses category 4 for a monster, while the player's own character still shakes the
    // camera there.
    const Case kCases[] = {
        {"a monster", kMonster, false, "11011101"},
        {"a monster, camera shaking", kMonster, true, "11010000"},
        {"a monster in state 4", kRestingMonster, false, "11010101"},
        {"the player's own character", kOwn, false, "10111011"},
        {"the player's own character, camera shaking", kOwn, true, "10111000"},
        {"the player's own character in a party", kOwnInParty, false, "10111011"},
        {"another player, no party", kOther, false, "11010101"},
        {"another player, no party, camera shaking", kOther, true, "11010000"},
        {"a party member", kMember, false, "11110111"},
        {"a party member, camera shaking", kMember, true, "11110000"},
        {"another player outside the party", kNonMember, false, "10010001"},
        {"a listed member while the party is empty", kLone, false, "11010101"},
    };
    const std::uint8_t* pucPreset = Preset(2);
    for (const Case& kCase : kCases) {
        m_kChar.m_bIsPlayer = kCase.eWho == kMonster || kCase.eWho == kRestingMonster ? 0 : 1;
        m_kChar.m_ucState =
            kCase.eWho == kRestingMonster ? Char::kHouseStateResting : Char::kStateStanding;
        m_kChar.m_bIsMainChar = kCase.eWho == kOwn || kCase.eWho == kOwnInParty ? 1 : 0;
        const bool bParty =
            kCase.eWho == kOwnInParty || kCase.eWho == kMember || kCase.eWho == kNonMember;
        // The member count and the member list are set separately. With a count of 0 the list does
        // not matter, so kLone gets the same result as another player without a party.
        m_kUpstairs.m_uiPartyCount = bParty ? 3 : 0;
        m_kUpstairs.m_kMembers.clear();
        if (kCase.eWho == kMember || kCase.eWho == kLone) {
            m_kUpstairs.m_kMembers.insert(&m_kChar);
        }
        m_kUpstairs.m_bCameraShaking = kCase.bCameraShaking;

        std::string kShakes;
        for (std::uint32_t uiCategory = 0; uiCategory < 8; uiCategory++) {
            m_kUpstairs.m_kShakes.clear();
            // Each category is tried with one event at 0.1 and the sequence at 0.2, so a recorded
            // shake can come only from that category.
            m_kChar.ClearOscQueues();
            m_kChar.m_kOscQueue[uiCategory].emplace(0.1f, pucPreset);
            At(0.2f);
            // The event is used up even when this character may not shake the camera. It is
            // dropped, not kept for a later frame.
            EXPECT_EQ(Queued(), 0u) << kCase.pcName << ", category " << uiCategory;
            kShakes += m_kUpstairs.m_kShakes.empty() ? '0' : '1';
            if (!m_kUpstairs.m_kShakes.empty()) {
                EXPECT_EQ(m_kUpstairs.m_kShakes, std::vector<const std::uint8_t*>{pucPreset})
                    << kCase.pcName << ", category " << uiCategory;
            }
        }
        EXPECT_EQ(kShakes, kCase.pcShakes) << kCase.pcName;
        // Categories 0 to 7 concern only the camera. The character's own shake must still be
        // inactive here, or the "DmgOsc" check that follows would prove nothing.
        EXPECT_FALSE(m_kChar.m_kOscillator.IsActive()) << kCase.pcName;

        // "DmgOsc" shakes the character whoever it is, never the camera.
        m_kUpstairs.m_kShakes.clear();
        m_kChar.m_kOscQueue[8].emplace(0.1f, pucPreset);
        At(0.2f);
        EXPECT_TRUE(m_kUpstairs.m_kShakes.empty()) << kCase.pcName;
        EXPECT_TRUE(m_kChar.m_kOscillator.IsActive()) << kCase.pcName;
        m_kChar.m_kOscillator.Reset();
    }
    EXPECT_TRUE(m_kLines.empty());
}

TEST_F(CharOscillationTest, AnUnknownCategoryIsTracedAndDropped) {
    Char::OscQueue kStray;
    kStray.emplace(0.1f, Preset(1));
    kStray.emplace(0.7f, Preset(2));
    // The map is filled by hand with a category the code has no case for. It holds a pointer to a
    // local queue, so the entry is valid only as long as this test body runs.
    m_kChar.m_kOscQueues[9] = &kStray;
    // At 0.5 only the event at 0.1 is due. It leaves the queue with one traced line, while the
    // event at 0.7 is neither traced nor removed.
    At(0.5f);
    EXPECT_EQ(m_kLines, std::vector<std::string>{"알수 없는 정보임. Char::DoOscillation\n"});
    EXPECT_EQ(kStray.size(), 1u) << "the later event stays";
    EXPECT_TRUE(m_kUpstairs.m_kShakes.empty());
    // The character outlives kStray, so the entry is taken out before the local queue is destroyed
    // and the map would point at nothing.
    m_kChar.m_kOscQueues.erase(9);
}
