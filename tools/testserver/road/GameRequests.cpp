/*
 * Checks the length of in-world requests against a table of rules and produces no game effect of
 * its own. CheckGameRequest finds the rule by connection, department and command, lets
 * ExpectedLength work out the size the body ought to have, and compares that with the size it has.
 * For variable layouts the expected size comes from counts inside the body, so each read there is
 * preceded by a size test. The outcome keeps three cases apart: no rule, a broken length, and a
 * request that passes.
 */
#include "tools/testserver/road/GameRequests.h"

#include <string>

namespace {

using C = RequestConnection;
using L = RequestLength;

// Columns follow GameRequestRule: department, command, connection, length kind, size, limit. The
// connection is part of the key, so 8/1 matches on the zone connection and finds no rule on the
// world manager's. For the fixed kinds the size is the whole body; for Text and Report it is the
// part before the length field. The search takes the first match, so a second row with the same
// key would have no effect.
constexpr GameRequestRule kRules[] = {
    {2, 18, C::Zone, L::Fixed, 80, 0},
    {2, 27, C::WorldManager, L::Fixed, 0, 0},
    {2, 70, C::WorldManager, L::Fixed, 3, 0},
    {2, 95, C::WorldManager, L::Fixed, 16, 0},
    {2, 97, C::WorldManager, L::Fixed, 16, 0},
    {4, 78, C::Zone, L::Fixed, 0, 0},
    {4, 241, C::WorldManager, L::Fixed, 2, 0},
    {6, 3, C::Zone, L::Fixed, 0, 0},
    {6, 20, C::Zone, L::Fixed, 1, 0},
    {6, 22, C::Zone, L::Fixed, 1, 0},
    {6, 31, C::Zone, L::Fixed, 12, 0},
    {6, 35, C::Zone, L::Fixed, 0, 0},
    {7, 1, C::Zone, L::Fixed, 6, 0},
    {8, 1, C::Zone, L::Text, 0, 127},
    {8, 8, C::Zone, L::Fixed, 1, 0},
    {8, 10, C::Zone, L::Fixed, 2, 0},
    {8, 11, C::Zone, L::Fixed, 0, 0},
    {8, 12, C::WorldManager, L::Text, 16, 128},
    {8, 16, C::WorldManager, L::Text, 0, 128},
    {8, 18, C::Zone, L::Fixed, 8, 0},
    {8, 20, C::WorldManager, L::Text, 0, 128},
    {8, 23, C::Zone, L::Fixed, 16, 0},
    {8, 25, C::Zone, L::Fixed, 16, 0},
    {8, 29, C::Zone, L::Fixed, 1, 0},
    {8, 30, C::Zone, L::Text, 0, 128},
    {8, 32, C::Zone, L::Fixed, 1, 0},
    {8, 34, C::Zone, L::Fixed, 3, 0},
    {8, 36, C::Zone, L::Fixed, 0, 0},
    {8, 39, C::Zone, L::Fixed, 0, 0},
    {8, 42, C::Zone, L::Fixed, 0, 0},
    {8, 75, C::Zone, L::Roar, 0, 255},
    {8, 112, C::Zone, L::Fixed, 1, 0},
    {9, 1, C::Zone, L::Fixed, 2, 0},
    {9, 43, C::Zone, L::Fixed, 0, 0},
    {9, 50, C::Zone, L::Fixed, 0, 0},
    {9, 64, C::Zone, L::Fixed, 4, 0},
    {9, 65, C::Zone, L::Fixed, 10, 0},
    {9, 68, C::Zone, L::Fixed, 0, 0},
    {9, 84, C::Zone, L::Fixed, 2, 0},
    {12, 3, C::Zone, L::Fixed, 6, 0},
    {12, 6, C::Zone, L::Fixed, 5, 0},
    {12, 9, C::Zone, L::Fixed, 2, 0},
    {12, 11, C::Zone, L::Fixed, 4, 0},
    {12, 13, C::Zone, L::Fixed, 8, 0},
    {12, 15, C::Zone, L::Fixed, 1, 0},
    {12, 16, C::Zone, L::Fixed, 2, 0},
    {12, 18, C::Zone, L::Fixed, 2, 0},
    {12, 23, C::Zone, L::Fixed, 9, 0},
    {12, 42, C::Zone, L::Fixed, 1, 0},
    {12, 57, C::Zone, L::Fixed, 0, 0},
    {14, 2, C::WorldManager, L::Fixed, 16, 0},
    {14, 4, C::WorldManager, L::Fixed, 16, 0},
    {14, 5, C::WorldManager, L::Fixed, 16, 0},
    {14, 10, C::WorldManager, L::Fixed, 0, 0},
    {14, 20, C::WorldManager, L::Fixed, 16, 0},
    {14, 40, C::WorldManager, L::Fixed, 16, 0},
    {14, 72, C::Zone, L::Fixed, 0, 0},
    {14, 75, C::WorldManager, L::Fixed, 1, 0},
    {14, 80, C::WorldManager, L::Fixed, 128, 0},
    {14, 82, C::WorldManager, L::Fixed, 0, 0},
    {14, 84, C::WorldManager, L::Fixed, 3, 0},
    {15, 2, C::Zone, L::Fixed, 1, 0},
    {16, 37, C::Zone, L::Fixed, 1, 0},
    {18, 10, C::Zone, L::Fixed, 0, 0},
    {18, 17, C::Zone, L::Fixed, 6, 0},
    {18, 42, C::Zone, L::Fixed, 0, 0},
    {19, 1, C::Zone, L::Fixed, 2, 0},
    {19, 3, C::Zone, L::Fixed, 0, 0},
    {19, 6, C::Zone, L::Fixed, 0, 0},
    {19, 7, C::Zone, L::Fixed, 0, 0},
    {19, 10, C::Zone, L::Fixed, 0, 0},
    {19, 13, C::Zone, L::Fixed, 1, 0},
    {19, 17, C::Zone, L::Fixed, 1, 0},
    {19, 21, C::Zone, L::Fixed, 8, 0},
    {19, 25, C::Zone, L::Fixed, 0, 0},
    {19, 31, C::Zone, L::Fixed, 0, 0},
    {20, 1, C::Zone, L::Fixed, 2, 0},
    {20, 2, C::Zone, L::Fixed, 2, 0},
    {20, 7, C::Zone, L::Fixed, 0, 0},
    {20, 9, C::Zone, L::Fixed, 0, 0},
    {21, 1, C::WorldManager, L::Fixed, 32, 0},
    {21, 4, C::WorldManager, L::Fixed, 33, 0},
    {21, 5, C::WorldManager, L::Fixed, 32, 0},
    {22, 3, C::WorldManager, L::Fixed, 4, 0},
    {22, 5, C::WorldManager, L::Fixed, 4, 0},
    {22, 7, C::WorldManager, L::Fixed, 4, 0},
    {22, 27, C::WorldManager, L::FixedOrNone, 1, 0},
    {24, 1, C::Zone, L::Fixed, 4, 0},
    {26, 1, C::Zone, L::StoreOpen, 31, 127},
    {26, 4, C::Zone, L::Fixed, 0, 0},
    {26, 7, C::Zone, L::Fixed, 2, 0},
    {26, 10, C::Zone, L::Fixed, 2, 0},
    {26, 13, C::Zone, L::Fixed, 5, 0},
    {26, 16, C::Zone, L::Fixed, 0, 0},
    {29, 115, C::WorldManager, L::Text, 0, 128},
    {29, 172, C::Zone, L::Fixed, 17, 0},
    {29, 180, C::Zone, L::Fixed, 2, 0},
    {31, 1, C::WorldManager, L::Fixed, 98, 0},
    {31, 4, C::WorldManager, L::Fixed, 1, 0},
    {31, 9, C::WorldManager, L::Fixed, 98, 0},
    {32, 1, C::WorldManager, L::Report, 288, 2048},
    {32, 3, C::WorldManager, L::Fixed, 4, 0},
    {32, 5, C::WorldManager, L::Fixed, 1, 0},
    {35, 1, C::Zone, L::Fixed, 1, 0},
    {35, 77, C::Zone, L::Fixed, 2, 0},
    {35, 80, C::Zone, L::Fixed, 2, 0},
    {35, 83, C::Zone, L::Fixed, 1, 0},
    {35, 101, C::Zone, L::Fixed, 0, 0},
    {37, 64, C::Zone, L::Fixed, 1, 0},
    {38, 104, C::WorldManager, L::Text, 0, 128},
    {42, 3, C::WorldManager, L::Fixed, 16, 0},
    {42, 7, C::WorldManager, L::Fixed, 16, 0},
    {42, 11, C::WorldManager, L::Fixed, 0, 0},
    {49, 1, C::Zone, L::Fixed, 16, 0},
    {49, 8, C::Zone, L::Fixed, 1, 0},
    {49, 12, C::Zone, L::Fixed, 4, 0},
    {49, 16, C::Zone, L::Fixed, 4, 0},
};

// ExpectedLength
//   The body length the rule gives for this body; none when a count or length the body holds
//   breaks the rule's limit or lies past the body's end.
std::optional<std::size_t> ExpectedLength(const GameRequestRule& kRule,
                                          std::span<const std::uint8_t> body) {
    // Each case returns the length the body should have, not whether it has it; the caller makes
    // that comparison. A missing value means that no length could be worked out.
    switch (kRule.eLength) {
    case L::Fixed:
        return kRule.uiSize;
    case L::FixedOrNone:
        // An empty body expects 0 and so passes. Any other body is held to uiSize, so for 22/27
        // one byte passes and three bytes are reported as expected 1.
        return body.empty() ? 0 : kRule.uiSize;
    case L::Text: {
        // The length byte sits at index uiSize, so the body must be longer than uiSize before it
        // is read. For 8/12, a 5 at index 16 gives 16 + 1 + 5 = 22 bytes, and a value above 128 is
        // refused whatever the size.
        if (body.size() <= kRule.uiSize || body[kRule.uiSize] > kRule.uiLimit) {
            return std::nullopt;
        }
        return kRule.uiSize + 1 + body[kRule.uiSize];
    }
    case L::Roar: {
        // The count is at index 1, behind the kind byte. It includes the text's NUL, so 0 cannot
        // be right and is refused; an empty text has a count of 1 and a body of 3 bytes.
        if (body.size() < 2 || body[1] == 0 || body[1] > kRule.uiLimit) {
            return std::nullopt;
        }
        return 2 + static_cast<std::size_t>(body[1]);
    }
    case L::StoreOpen: {
        // With a size of 31 in the table, this makes sure that byte 30, read below, is present.
        if (body.size() < kRule.uiSize) {
            return std::nullopt;
        }
        // The shift drops bit 0, which is not part of the count, and leaves at most 127 records. A
        // byte 30 of 5 means 2 records, so 31 + 24 = 55 bytes.
        return kRule.uiSize + 12 * static_cast<std::size_t>(body[30] >> 1);
    }
    case L::Report: {
        // Both bytes of the length must be present before they are combined.
        if (body.size() < kRule.uiSize + 2) {
            return std::nullopt;
        }
        // Low byte first: 0x2C then 0x01 is 300, which makes the expected body 288 + 2 + 300 = 590
        // bytes.
        const std::size_t uiText = static_cast<std::size_t>(body[kRule.uiSize]) |
                                   static_cast<std::size_t>(body[kRule.uiSize + 1]) << 8;
        if (uiText > kRule.uiLimit) {
            return std::nullopt;
        }
        return kRule.uiSize + 2 + uiText;
    }
    }
    // Reached only for a value that is none of the enumerators, since every case above returns. A
    // new length kind without a case would end here and have its requests refused.
    return std::nullopt;
}

} // namespace

std::optional<GameRequestRule> FindGameRequestRule(RequestConnection eConnection,
                                                   std::uint8_t ucDepartment,
                                                   std::uint16_t usCommand) {
    // A linear search that returns a copy of the rule, so the caller holds no reference into the
    // table.
    for (const GameRequestRule& kRule : kRules) {
        if (kRule.eConnection == eConnection && kRule.ucDepartment == ucDepartment &&
            kRule.usCommand == usCommand) {
            return kRule;
        }
    }
    return std::nullopt;
}

RoadResult CheckGameRequest(RequestConnection eConnection, std::uint8_t ucDepartment,
                            std::uint16_t usCommand, std::span<const std::uint8_t> body) {
    const std::optional<GameRequestRule> kRule =
        FindGameRequestRule(eConnection, ucDepartment, usCommand);
    // The default result leaves the request to other handlers. It must stay distinct from
    // BadLength, which is for requests the table does hold.
    if (!kRule) {
        return RoadResult{};
    }
    const std::optional<std::size_t> kExpected = ExpectedLength(*kRule, body);
    // Two failures share this branch: a body whose own counts give no length, and one whose size
    // differs from the length they give. The first must be tested before the value is read.
    if (!kExpected || *kExpected != body.size()) {
        RoadResult kResult;
        kResult.outcome = RoadOutcome::BadLength;
        // A chat body of 5 bytes whose length byte says 5 gives "8/1: expected 6 bytes, got 5".
        // Without a computed length, the words "a layout's" replace the number.
        kResult.reason = std::to_string(ucDepartment) + "/" + std::to_string(usCommand) +
                         ": expected " +
                         (kExpected ? std::to_string(*kExpected) : std::string("a layout's")) +
                         " bytes, got " + std::to_string(body.size());
        return kResult;
    }
    // The request is accepted here for its length alone; the field values have not been examined.
    RoadResult kResult;
    kResult.outcome = RoadOutcome::Handled;
    return kResult;
}
