/*
 * Checks the time-stamp probe and the server clock, which reach the zone after the last
 * account-data answer. The probe is a patterned body with two stamps in it: the zone's leg wants
 * the first stamp set and passes the body on to the world manager, whose leg wants both set and
 * ends the trip. Each leg compares the rest with the pattern, so a changed byte is refused by its
 * position. The tests build the messages directly, then go through the world manager's road to see
 * them sent and taken there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/CharSelectState.h"
#include "tools/testserver/road/GameStateMessages.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/WorldRoadHandler.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The fresh probe with the stamps set.
Bytes Stamped(std::uint32_t first, std::uint32_t second) {
    // Starting from the builder's own body keeps the pattern around the stamps intact, so a case
    // fails only for the stamps or bytes it changes on purpose.
    Bytes body = BuildTimeStampProbe().body;
    LittleEndian::StoreU32(body.data() + kFirstStampOffset, first);
    LittleEndian::StoreU32(body.data() + kSecondStampOffset, second);
    return body;
}

TEST(GameState, TheProbeIsThePatternWithBothStampsZero) {
    const ServerReply probe = BuildTimeStampProbe();
    EXPECT_EQ(probe.department, 2);
    EXPECT_EQ(probe.command, 19);
    ASSERT_EQ(probe.body.size(), 116u);
    EXPECT_EQ(U32At(probe.body, 40), 0u);
    EXPECT_EQ(U32At(probe.body, 44), 0u);
    // The positions are the body's two ends and the bytes directly around the stamps at 40 to 47,
    // where a stamp written too wide or misplaced would show. The pattern wraps at a byte: 39 * 29
    // + 7 = 1138 is stored as 114.
    for (std::size_t i : {std::size_t{0}, std::size_t{39}, std::size_t{48}, std::size_t{115}}) {
        EXPECT_EQ(probe.body[i], static_cast<std::uint8_t>(i * 29 + 7)) << i;
    }
}

TEST(GameState, TheClockCarriesItsFieldsInOrderThenTheOffset) {
    // The first eight values differ, so two swapped fields cannot go unnoticed. The two negative
    // ones show the widths: -1 fills four bytes and -5 a single byte, 0xFB.
    const ServerClockFields clock{1, 2, 3, 4, 5, 6, 7, 8, -1, -5};
    const ServerReply reply = BuildServerClock(clock);
    EXPECT_EQ(reply.department, 2);
    EXPECT_EQ(reply.command, 73);
    ASSERT_EQ(reply.body.size(), kServerClockSize);
    for (std::size_t i = 0; i < 8; i++) {
        EXPECT_EQ(U32At(reply.body, i * 4), i + 1) << "field " << i;
    }
    EXPECT_EQ(U32At(reply.body, 32), 0xFFFFFFFFu) << "a negative field";
    EXPECT_EQ(reply.body[36], 0xFB) << "the offset as an i8";

    // The game's clock: 2027-01-01 12:34:56, a Friday, the year's first day, GMT+9.
    const Bytes game = BuildServerClock(kGameServerClock).body;
    // The fields follow the order and counting of the C library's struct tm: months start at 0,
    // years are counted from 1900 (127 is 2027), Friday is 5 and the year's first day is 0.
    const std::uint32_t expected[] = {56, 34, 12, 1, 0, 127, 5, 0, 0};
    for (std::size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(U32At(game, i * 4), expected[i]) << "field " << i;
    }
    EXPECT_EQ(game[36], 9);
}

TEST(GameState, TheLastAccountDataAnswerBringsTheProbeAndTheClockToTheZone) {
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    const RoadResult result = HandleWorldManagerRoad(state, account, 31, 6, {});
    ASSERT_EQ(result.outcome, RoadOutcome::Handled);
    ASSERT_EQ(result.replies.size(), 3u);
    EXPECT_EQ(result.replies[0].command, 7) << "31/7 first, on the world manager";
    EXPECT_EQ(result.replies[0].route, ReplyRoute::Sender);
    // Command and body size of the two messages, in the order they must come; the clock's 37 bytes
    // are nine fields of four and the offset's one.
    const std::pair<std::uint16_t, std::size_t> expected[] = {{19, 116}, {73, 37}};
    for (std::size_t i = 0; i < 2; i++) {
        const ServerReply& reply = result.replies[1 + i];
        EXPECT_EQ(reply.department, 2);
        EXPECT_EQ(reply.command, expected[i].first);
        EXPECT_EQ(reply.body.size(), expected[i].second);
        // The request came in on the world manager, so these two need a route to the account's
        // zone connection, unlike the 31/7 before them. Both are held back by the same time.
        EXPECT_EQ(reply.route, ReplyRoute::AccountZone);
        EXPECT_EQ(reply.holdMs, kGameStateHoldMs);
    }
    // The other account-data requests bring nothing more.
    EXPECT_EQ(HandleWorldManagerRoad(state, account, 28, 2, {}).replies.size(), 1u);
}

TEST(GameState, EachLegOfTheProbeChecksWhatTheClientChanged) {
    Bytes changed = Stamped(5, 0);
    // Flipping a bit by XOR is certain to change the byte, whatever the pattern holds there. Byte
    // 100 lies outside both stamps.
    changed[100] ^= 1;
    Bytes changedStamped = Stamped(5, 6);
    changedStamped[0] ^= 0x80;
    struct Case {
        const char* name;
        ProbeLeg leg;
        Bytes body;
        RoadOutcome outcome;
        const char* reason; // a part of the reason; "" when handled
    };
    // The zone's leg needs a first stamp that is not 0 and a second that still is; the world
    // manager's leg needs both set. The bodies of 115 and 117 zero bytes do not hold the pattern
    // either, yet the expected outcome is BadLength, so the length has to be checked before the
    // content.
    const Case cases[] = {
        {"zoneStamped", ProbeLeg::Zone, Stamped(77, 0), RoadOutcome::Handled, ""},
        {"zoneUnstamped", ProbeLeg::Zone, Stamped(0, 0), RoadOutcome::Refused, "first stamp is 0"},
        {"zoneSecondSet", ProbeLeg::Zone, Stamped(77, 1), RoadOutcome::Refused, "second stamp"},
        {"zoneChanged", ProbeLeg::Zone, changed, RoadOutcome::Refused, "byte 100 changed"},
        {"zoneShort", ProbeLeg::Zone, Bytes(115, 0), RoadOutcome::BadLength,
         "expected 116 bytes, got 115"},
        {"zoneLong", ProbeLeg::Zone, Bytes(117, 0), RoadOutcome::BadLength, "got 117"},
        {"worldStamped", ProbeLeg::WorldManager, Stamped(77, 78), RoadOutcome::Handled, ""},
        {"worldUnstamped", ProbeLeg::WorldManager, Stamped(77, 0), RoadOutcome::Refused,
         "second stamp is 0"},
        {"worldNoFirst", ProbeLeg::WorldManager, Stamped(0, 78), RoadOutcome::Refused,
         "first stamp is 0"},
        {"worldChanged", ProbeLeg::WorldManager, changedStamped, RoadOutcome::Refused,
         "byte 0 changed"},
        {"worldEmpty", ProbeLeg::WorldManager, Bytes{}, RoadOutcome::BadLength, "got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoadResult result = HandleTimeStampProbe(c.leg, 2, 19, c.body);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome != RoadOutcome::Handled) {
            EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
            EXPECT_EQ(result.reason.rfind("2/19: ", 0), 0u) << result.reason;
            EXPECT_TRUE(result.replies.empty());
        } else if (c.leg == ProbeLeg::Zone) {
            ASSERT_EQ(result.replies.size(), 1u);
            EXPECT_EQ(result.replies[0].route, ReplyRoute::AccountWorldManager);
            EXPECT_EQ(result.replies[0].command, 19);
            EXPECT_EQ(result.replies[0].body, c.body) << "sent on as it came";
        } else {
            EXPECT_TRUE(result.replies.empty());
        }
    }
    // The body would pass the zone's leg, so only the command can turn it away, and it must come
    // back as not handled rather than refused.
    EXPECT_EQ(HandleTimeStampProbe(ProbeLeg::Zone, 2, 18, Stamped(1, 0)).outcome,
              RoadOutcome::NotHandled);
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    // With both stamps set this body suits only the world manager's leg; the zone's would refuse
    // its second stamp. A handled outcome therefore shows which leg the road chose.
    EXPECT_EQ(HandleWorldManagerRoad(state, account, 2, 19, Stamped(1, 2)).outcome,
              RoadOutcome::Handled)
        << "the world manager's leg is the world manager's road";
}

} // namespace
