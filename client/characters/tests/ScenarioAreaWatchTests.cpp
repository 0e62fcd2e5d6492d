// The scenario area watch: the 27/5 and 27/7 bodies, entering and leaving answered once and
// dropped, two watches answered in one frame, an area the map lacks, and no answers without a
// framework.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/ScenarioAreaWatch.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtFrameWork.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// A map of rectangular areas by name.
class AreaWorld : public CharWorldHooks {
public:
    // Both edges of each range count as inside, and the values are listed minimum x, minimum y,
    // maximum x, maximum y: {200, 0, 300, 100} covers x from 200 to 300 and y from 0 to 100.
    struct Rect {
        float fMinX, fMinY, fMaxX, fMaxY;
    };
    bool IsInArea(const char* pcAreaName, float fX, float fY) override {
        // Recorded before the lookup, so questions about unknown areas are counted too.
        m_kAsked.push_back(pcAreaName);
        const auto kFound = m_kAreas.find(pcAreaName);
        // An unknown name answers "outside", which makes a leaving watch on it due at once and an
        // entering watch on it never due.
        if (kFound == m_kAreas.end()) {
            return false;
        }
        const Rect& r = kFound->second;
        return fX >= r.fMinX && fX <= r.fMaxX && fY >= r.fMinY && fY <= r.fMaxY;
    }
    std::map<std::string, Rect> m_kAreas;
    std::vector<std::string> m_kAsked;
};

// One message caught by the send hook. The name ends at the first zero byte while uiLength keeps
// the whole body size, so "Garden" in a padded field gives six characters and a length of 32.
struct Sent {
    std::uint16_t usDepartment;
    std::uint16_t usCommand;
    std::string kName;
    std::uint32_t uiLength;
};

// Name
//   The 32-byte name field of a message.
std::vector<std::uint8_t> Name(const char* pcName) {
    // The zero fill pads and ends a shorter name. A name of exactly kNameSize characters would
    // have no terminator, and a longer one must not be passed.
    std::vector<std::uint8_t> kBody(ScenarioAreaWatch::kNameSize, 0);
    std::memcpy(kBody.data(), pcName, std::strlen(pcName));
    return kBody;
}

class ScenarioAreaWatchTest : public testing::Test {
protected:
    void SetUp() override {
        m_pkPreviousWorld = SetCharWorldHooks(&m_kWorld);
        m_kWorld.m_kAreas["Garden"] = {0.0f, 0.0f, 100.0f, 100.0f};
        m_kWorld.m_kAreas["Gate"] = {200.0f, 0.0f, 300.0f, 100.0f};
        // The hook captures this fixture, so TearDown has to put the previous one back before the
        // fixture goes away.
        m_kPreviousSend =
            SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                   const void* pvBody, std::uint32_t uiLength) {
                const char* pcBody = static_cast<const char*>(pvBody);
                // strnlen stops at uiLength because a name that fills its field has no zero byte
                // to stop at.
                m_kSent.push_back({usDepartment, usCommand,
                                   std::string(pcBody, strnlen(pcBody, uiLength)), uiLength});
            });
        g_PKMAINCHAR = &m_kPlayer;
        // Outside both areas, so an entering watch stays unanswered until a test moves the player.
        StandAt(500.0f, 500.0f);
    }
    void TearDown() override {
        g_PKMAINCHAR = nullptr;
        SetZoneSendHook(m_kPreviousSend);
        SetCharWorldHooks(m_pkPreviousWorld);
    }

    // StandAt
    //   The player's character (without a model: its look-at point is above its place).
    void StandAt(float fX, float fY) { m_kPlayer.SetPositionDirect(NiPoint3(fX, fY, 0.0f)); }

    // The body is gone once this returns, so later answers depend on the name held in the watch's
    // record.
    bool Watch(std::uint16_t usCommand, const char* pcName) {
        const std::vector<std::uint8_t> kBody = Name(pcName);
        return m_kWatch.ReceiveMessage(&m_kFrameWork, usCommand, kBody.data(), kBody.size());
    }

    AreaWorld m_kWorld;
    CharWorldHooks* m_pkPreviousWorld = nullptr;
    ZoneSendHook m_kPreviousSend;
    std::vector<Sent> m_kSent;
    MainChar m_kPlayer;
    KtFrameWork m_kFrameWork;
    ScenarioAreaWatch m_kWatch;
};

} // namespace

TEST_F(ScenarioAreaWatchTest, TheTwoWatchMessagesTakeExactlyAThirtyTwoByteName) {
    struct Case {
        const char* pcName;
        std::uint16_t usCommand;
        std::size_t uiLength;
        bool bTaken;
        std::uint32_t uiKind;
    };
    const Case akCases[] = {
        {"27/5 watches entering", 5, 32, true, ScenarioAreaWatch::kKindEntering},
        {"27/7 watches leaving", 7, 32, true, ScenarioAreaWatch::kKindLeaving},
        {"a short body", 5, 31, false, 0},
        {"a long body", 7, 33, false, 0},
        {"an empty body", 5, 0, false, 0},
        {"another command", 6, 32, false, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A fresh watch for each row keeps the record counts independent of the rows before.
        ScenarioAreaWatch kWatch;
        // Longer than any length in the table, so only the length passed decides the outcome. It
        // holds no zero byte, which is why the stored name is compared with memcmp below.
        std::vector<std::uint8_t> kBody(40, 'A');
        DebugOutputCapture kTrace;
        EXPECT_EQ(kWatch.ReceiveMessage(&m_kFrameWork, kCase.usCommand,
                                        kCase.uiLength != 0 ? kBody.data() : nullptr,
                                        kCase.uiLength),
                  kCase.bTaken);
        if (!kCase.bTaken) {
            EXPECT_TRUE(kWatch.GetRecords().empty());
            EXPECT_NE(kTrace.Text().find("dropped"), std::string::npos) << kTrace.Text();
            continue;
        }
        ASSERT_EQ(kWatch.GetRecords().size(), 1u);
        const ScenarioAreaWatch::WatchRecord& kRecord = kWatch.GetRecords()[0];
        EXPECT_EQ(kRecord.uiTag, 0xFFFFFFFFu);
        EXPECT_EQ(kRecord.uiKind, kCase.uiKind);
        EXPECT_EQ(std::memcmp(kRecord.aucName, kBody.data(), 32), 0);
    }
}

TEST_F(ScenarioAreaWatchTest, EnteringAndLeavingAreAnsweredOnceAndDropped) {
    ASSERT_TRUE(Watch(5, "Garden"));
    m_kWatch.Update();
    EXPECT_TRUE(m_kSent.empty()) << "not in the garden yet";
    ASSERT_EQ(m_kWatch.GetRecords().size(), 1u);

    StandAt(50.0f, 50.0f);
    m_kWatch.Update();
    ASSERT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(m_kSent[0].usDepartment, 27);
    EXPECT_EQ(m_kSent[0].usCommand, 6);
    EXPECT_EQ(m_kSent[0].kName, "Garden");
    EXPECT_EQ(m_kSent[0].uiLength, 32u);
    EXPECT_TRUE(m_kWatch.GetRecords().empty());

    // Leaving: a watch added inside waits; outside it is answered on the next frame.
    ASSERT_TRUE(Watch(7, "Garden"));
    // The player still stands at (50, 50), inside the garden, so the leaving watch is not due.
    m_kWatch.Update();
    EXPECT_EQ(m_kSent.size(), 1u);
    // x = 150 lies past the garden's 100 and short of the gate's 200, so the player is in neither
    // area.
    StandAt(150.0f, 50.0f);
    m_kWatch.Update();
    ASSERT_EQ(m_kSent.size(), 2u);
    EXPECT_EQ(m_kSent[1].usCommand, 8);
    EXPECT_EQ(m_kSent[1].kName, "Garden");
    m_kWatch.Update();
    EXPECT_EQ(m_kSent.size(), 2u) << "answered once";
}

TEST_F(ScenarioAreaWatchTest, EveryDueWatchOfAFrameIsAnsweredAndTheOthersKeepTheirOrder) {
    StandAt(50.0f, 50.0f);
    ASSERT_TRUE(Watch(5, "Gate"));    // stays: not at the gate
    ASSERT_TRUE(Watch(5, "Garden"));  // due
    ASSERT_TRUE(Watch(5, "Garden"));  // due: one message each
    ASSERT_TRUE(Watch(7, "Garden"));  // stays: inside
    ASSERT_TRUE(Watch(7, "Nowhere")); // due: an area the map lacks is outside
    ASSERT_TRUE(Watch(5, "Nowhere")); // never answered
    m_kWatch.Update();
    ASSERT_EQ(m_kSent.size(), 3u);
    EXPECT_EQ(m_kSent[0].usCommand, 6);
    EXPECT_EQ(m_kSent[0].kName, "Garden");
    EXPECT_EQ(m_kSent[1].usCommand, 6);
    EXPECT_EQ(m_kSent[1].kName, "Garden");
    EXPECT_EQ(m_kSent[2].usCommand, 8);
    EXPECT_EQ(m_kSent[2].kName, "Nowhere");
    // Six records and six questions: dropping an answered record neither skips the next one nor
    // tests one twice.
    EXPECT_EQ(m_kWorld.m_kAsked.size(), 6u) << "each record tested once";

    const std::vector<ScenarioAreaWatch::WatchRecord>& kLeft = m_kWatch.GetRecords();
    // The first, fourth and sixth watches remain, in the order they were added.
    ASSERT_EQ(kLeft.size(), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(kLeft[0].aucName), "Gate");
    EXPECT_EQ(kLeft[1].uiKind, ScenarioAreaWatch::kKindLeaving);
    EXPECT_STREQ(reinterpret_cast<const char*>(kLeft[1].aucName), "Garden");
    EXPECT_STREQ(reinterpret_cast<const char*>(kLeft[2].aucName), "Nowhere");
    EXPECT_EQ(kLeft[2].uiKind, ScenarioAreaWatch::kKindEntering);
}

TEST_F(ScenarioAreaWatchTest, AFullThirtyTwoByteNameIsTestedAndSentWhole) {
    const std::string kLong(32, 'L');
    // The key has exactly 32 characters, so the lookup succeeds only if the watch passes the name
    // on with a terminator right after them.
    m_kWorld.m_kAreas[kLong] = {0.0f, 0.0f, 100.0f, 100.0f};
    std::vector<std::uint8_t> kBody(kLong.begin(), kLong.end());
    ASSERT_TRUE(m_kWatch.ReceiveMessage(&m_kFrameWork, 5, kBody.data(), kBody.size()));
    StandAt(10.0f, 10.0f);
    m_kWatch.Update();
    ASSERT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(m_kSent[0].kName, kLong);
    EXPECT_EQ(m_kSent[0].uiLength, 32u);
}

TEST_F(ScenarioAreaWatchTest, NothingIsTestedWithoutAFrameWorkOrAPlayersCharacter) {
    // Add takes no framework, unlike ReceiveMessage. A leaving watch on an unknown area would be
    // due at once, so the silence that follows comes from the missing framework.
    m_kWatch.Add(Name("Nowhere").data(), ScenarioAreaWatch::kKindLeaving);
    m_kWatch.Update();
    EXPECT_TRUE(m_kSent.empty()) << "no framework has added a watch yet";
    m_kWatch.SetFrameWork(&m_kFrameWork);
    g_PKMAINCHAR = nullptr;
    m_kWatch.Update();
    EXPECT_TRUE(m_kSent.empty());
    // The area was not even asked about in either update, so both stopped before testing the
    // record.
    EXPECT_TRUE(m_kWorld.m_kAsked.empty());
    g_PKMAINCHAR = &m_kPlayer;
    m_kWatch.Update();
    // The record outlived the two idle updates and is answered as soon as both the framework and
    // the character are there.
    EXPECT_EQ(m_kSent.size(), 1u);
}
