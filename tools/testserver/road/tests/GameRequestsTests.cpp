// The test server's check of the game's requests: each rule's length, counted or fixed, read
// from the body where the layout says, and the requests outside the table left to the others.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/road/GameRequests.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using C = RequestConnection;

// A zeroed body with one byte set, enough for a rule that reads its count from a single place.
// uiAt must be below uiSize, since the index is not checked.
Bytes WithByteAt(std::size_t uiSize, std::size_t uiAt, std::uint8_t ucValue) {
    Bytes kBody(uiSize);
    kBody[uiAt] = ucValue;
    return kBody;
}

TEST(GameRequestLengthTest, EachRuleTakesItsLengthAndRefusesAnother) {
    // The report's length takes two bytes, low byte first: 300 is 0x012C, so byte 288 holds 0x2C
    // and byte 289 holds 0x01. The whole body is 288 + 2 + 300 = 590 bytes.
    Bytes kReport = WithByteAt(288 + 2 + 300, 288, 300 & 0xFF);
    kReport[289] = 300 >> 8;
    struct Case {
        const char* m_pcName;
        C m_eConnection;
        std::uint8_t m_ucDepartment;
        std::uint16_t m_usCommand;
        Bytes m_kBody;
        RoadOutcome m_eOutcome;
    };
    // The counted bodies sit on the edges of their rules. Chat of 128 has a length that agrees
    // with its body and is refused only for being over 127. The store keeps its record count above
    // the lowest bit of byte 30: (2 << 1) | 1 is 5 and still means two records, so 31 + 2 * 12 =
    // 55 bytes are due, and a body of 43 is refused. The same whisper body is taken on the world
    // manager but not handled on the zone, so the connection is part of the rule's key.
    const Case akCases[] = {
        {"fixed", C::Zone, 8, 18, Bytes(8), RoadOutcome::Handled},
        {"fixed, a byte short", C::Zone, 8, 18, Bytes(7), RoadOutcome::BadLength},
        {"no body", C::Zone, 8, 11, Bytes(), RoadOutcome::Handled},
        {"no body, one byte", C::Zone, 8, 11, Bytes(1), RoadOutcome::BadLength},
        {"chat of 127", C::Zone, 8, 1, WithByteAt(128, 0, 127), RoadOutcome::Handled},
        {"chat over 127", C::Zone, 8, 1, WithByteAt(129, 0, 128), RoadOutcome::BadLength},
        {"chat longer than its length", C::Zone, 8, 1, WithByteAt(5, 0, 3), RoadOutcome::BadLength},
        {"whisper behind the name", C::WorldManager, 8, 12, WithByteAt(16 + 1 + 128, 16, 128),
         RoadOutcome::Handled},
        {"whisper on the zone", C::Zone, 8, 12, WithByteAt(16 + 1 + 128, 16, 128),
         RoadOutcome::NotHandled},
        {"roar with its NUL", C::Zone, 8, 75, WithByteAt(2 + 255, 1, 255), RoadOutcome::Handled},
        {"roar without text", C::Zone, 8, 75, WithByteAt(2, 1, 0), RoadOutcome::BadLength},
        {"store of two records", C::Zone, 26, 1, WithByteAt(31 + 24, 30, (2 << 1) | 1),
         RoadOutcome::Handled},
        {"store with a record too few", C::Zone, 26, 1, WithByteAt(31 + 12, 30, 2 << 1),
         RoadOutcome::BadLength},
        {"report of 300", C::WorldManager, 32, 1, kReport, RoadOutcome::Handled},
        {"22/27 with its byte", C::WorldManager, 22, 27, Bytes(1), RoadOutcome::Handled},
        {"22/27 without", C::WorldManager, 22, 27, Bytes(), RoadOutcome::Handled},
        {"22/27 with two", C::WorldManager, 22, 27, Bytes(2), RoadOutcome::BadLength},
        {"not a game request", C::Zone, 6, 1, Bytes(914), RoadOutcome::NotHandled},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const RoadResult kResult = CheckGameRequest(kCase.m_eConnection, kCase.m_ucDepartment,
                                                    kCase.m_usCommand, kCase.m_kBody);
        EXPECT_EQ(kResult.outcome, kCase.m_eOutcome);
        // The check only judges the request; even a handled one brings no reply from here.
        EXPECT_TRUE(kResult.replies.empty());
        if (kCase.m_eOutcome == RoadOutcome::BadLength) {
            const std::string kPrefix = std::to_string(kCase.m_ucDepartment) + "/" +
                                        std::to_string(kCase.m_usCommand) + ": expected ";
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 when the reason begins with the prefix and npos otherwise.
            EXPECT_EQ(kResult.reason.rfind(kPrefix, 0), 0u) << kResult.reason;
        }
    }
}

TEST(GameRequestLengthTest, TheReasonNamesTheLengthTheBodyCalledFor) {
    // The length byte 3 calls for 1 + 3 = 4 bytes, and the body has 5. The expected length thus
    // comes from the body's own count, not from a fixed size.
    const RoadResult kResult = CheckGameRequest(C::Zone, 8, 1, WithByteAt(5, 0, 3));
    EXPECT_EQ(kResult.reason, "8/1: expected 4 bytes, got 5");
}

} // namespace
