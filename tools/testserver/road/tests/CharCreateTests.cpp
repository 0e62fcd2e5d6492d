/*
 * Tests character creation, request 5/1, against accounts from MakeTestAccount, which start with
 * two characters, in slots 0 and 3. A success must both add the character to the account and
 * answer 5/6 with its list entry; a refusal must answer 5/4 with a code and leave the account as
 * it was. CharSelectState supplies the hooks for number allocation and for names taken elsewhere,
 * while the account can hold a queue of refusals that is used up before a creation goes through.
 * The helpers build the 21-byte body and send it.
 */
#include <gtest/gtest.h>

#include "tools/testserver/road/CharCreateHandler.h"
#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

// Slot, 16 name bytes and 4 appearance bytes make the 21 bytes the handler expects. Nothing is
// checked here, so a test can pass invalid values through.
std::vector<std::uint8_t> CreateBody(std::uint8_t slot, std::vector<std::uint8_t> name,
                                     std::vector<std::uint8_t> appearance) {
    return Concat({{slot}, std::move(name), std::move(appearance)});
}

RoadResult Create(CharSelectState& state, RoadAccount& account,
                  const std::vector<std::uint8_t>& body) {
    return HandleCharCreate(state, account, 5, 1, body);
}

TEST(CharCreate, NewCharacterJoinsTheAccountAndComesBackAsAnEntry) {
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    const RoadResult result =
        Create(state, account, CreateBody(1, NameBytes("Newbie_1"), {0xC1, 4, 2, 1}));
    ASSERT_EQ(result.outcome, RoadOutcome::Handled);
    ASSERT_EQ(result.replies.size(), 1u);
    const ServerReply& reply = result.replies[0];
    EXPECT_EQ(reply.department, 5);
    EXPECT_EQ(reply.command, 6);
    ASSERT_EQ(reply.body.size(), 1 + kCharListEntrySize);
    EXPECT_EQ(reply.body[0], 1);

    ASSERT_EQ(account.characters.size(), 3u);
    const RoadCharacter& made = account.characters[2];
    EXPECT_EQ(made.slot, 1);
    EXPECT_EQ(made.name, MakeCharName("Newbie_1"));
    EXPECT_EQ(made.level, 1);
    EXPECT_EQ(made.charNo, 502u); // one above the account's highest
    EXPECT_EQ(made.map, MakeMapName("Rou"));
    EXPECT_EQ(made.appearance, (RoadAppearance{0xC1, 4, 2, 1}));
    EXPECT_EQ(made.renameRequired, 0);
    // Rebuilds the entry from the stored character, so the reply is shown to describe what the
    // account now holds, not just what was requested.
    const CharListEntry entry = BuildCharListEntry(made);
    EXPECT_TRUE(std::equal(entry.begin(), entry.end(), reply.body.begin() + 1));
}

TEST(CharCreate, NumbersComeFromTheStateWhenItAllocates) {
    CharSelectState state;
    // With this hook set, the number no longer follows from the account's highest, which would
    // give 502.
    state.allocateCharNo = [] { return 9000u; };
    RoadAccount account = MakeTestAccount();
    account.arrivalPoints.clear();
    Create(state, account, CreateBody(2, NameBytes("Other_2"), {0x05, 0, 0, 0}));
    // Create's result is not looked at, so this check is what stops the test before characters[2]
    // is read if the creation failed.
    ASSERT_EQ(account.characters.size(), 3u);
    EXPECT_EQ(account.characters[2].charNo, 9000u);
    EXPECT_EQ(account.characters[2].map, MapName{}); // no arrival point: no map
}

// Each case breaks one rule and keeps the rest valid, so the code can be traced to a single cause:
// 132 for the slot or a full account, 131 for the form of the name, 130 for a name in use, 133 for
// the appearance. The valid first byte 0x85 is gender 0x80, class 1 and low bits 1; 0x84 and 0x86
// change only the low bits, 0x89 and 0x81 only the class.
TEST(CharCreate, RefusalsNameTheirCause) {
    std::vector<std::uint8_t> highByte = NameBytes("Name");
    highByte[0] = 0xC7;
    struct Case {
        const char* what;
        std::uint8_t slot;
        std::vector<std::uint8_t> name;
        std::vector<std::uint8_t> appearance;
        bool full;
        bool otherAccountHasIt;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"slot above 4", 5, NameBytes("Fine_1"), {0x85, 0, 0, 0}, false, false, 132},
        {"slot in use", 3, NameBytes("Fine_1"), {0x85, 0, 0, 0}, false, false, 132},
        {"account full", 4, NameBytes("Fine_1"), {0x85, 0, 0, 0}, true, false, 132},
        {"three bytes", 1, NameBytes("Abc"), {0x85, 0, 0, 0}, false, false, 131},
        {"a space", 1, NameBytes("Ab cd"), {0x85, 0, 0, 0}, false, false, 131},
        {"a double-byte name", 1, highByte, {0x85, 0, 0, 0}, false, false, 131},
        {"this account's name", 1, NameBytes("Alpha_1"), {0x85, 0, 0, 0}, false, false, 130},
        {"another account's name", 1, NameBytes("Fine_1"), {0x85, 0, 0, 0}, false, true, 130},
        {"two-bit field 0", 1, NameBytes("Fine_1"), {0x84, 0, 0, 0}, false, false, 133},
        {"two-bit field 2", 1, NameBytes("Fine_1"), {0x86, 0, 0, 0}, false, false, 133},
        {"class 2", 1, NameBytes("Fine_1"), {0x89, 0, 0, 0}, false, false, 133},
        {"class 0", 1, NameBytes("Fine_1"), {0x81, 0, 0, 0}, false, false, 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharSelectState state;
        // Answers the same for any name, so the case's flag alone decides whether another account
        // has it.
        state.isNameTaken = [&c](const CharName&) { return c.otherAccountHasIt; };
        RoadAccount account = MakeTestAccount();
        // Slot 7 lies outside the range a request may use. Taking it brings the count to five
        // while slot 4 stays free, so the refusal can only come from the count.
        if (c.full) {
            for (const std::uint8_t slot :
                 {std::uint8_t{1}, std::uint8_t{2},
                  std::uint8_t{7}}) { // five characters, slot 4 still free
                RoadCharacter extra;
                extra.slot = slot;
                account.characters.push_back(extra);
            }
        }
        // Taken after the extra characters are added, as the full account starts from five and not
        // two.
        const std::size_t before = account.characters.size();
        const RoadResult result = Create(state, account, CreateBody(c.slot, c.name, c.appearance));
        ASSERT_EQ(result.outcome, RoadOutcome::Handled);
        ASSERT_EQ(result.replies.size(), 1u);
        const ServerReply& reply = result.replies[0];
        EXPECT_EQ(reply.department, 5);
        EXPECT_EQ(reply.command, 4);
        ASSERT_EQ(reply.body.size(), 2u);
        EXPECT_EQ(U16At(reply.body, 0), c.code);
        EXPECT_EQ(account.characters.size(), before);
    }
}

// Queued codes are answered from the front, one per request, and nothing is created while they
// last.
TEST(CharCreate, TheAccountsCreateRefusalsComeFirstOneARequestInTurn) {
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    account.createRefusals = {385, 131};
    // A request that is valid in itself: the refusals below can only come from the queue, and the
    // same body succeeds once the queue is empty.
    const std::vector<std::uint8_t> body = CreateBody(1, NameBytes("Newbie_1"), {0x85, 0, 0, 0});
    for (const std::uint16_t code : {std::uint16_t{385}, std::uint16_t{131}}) {
        SCOPED_TRACE(code);
        const RoadResult result = Create(state, account, body);
        ASSERT_EQ(result.outcome, RoadOutcome::Handled);
        ASSERT_EQ(result.replies.size(), 1u);
        EXPECT_EQ(result.replies[0].command, 4);
        ASSERT_EQ(result.replies[0].body.size(), 2u);
        EXPECT_EQ(U16At(result.replies[0].body, 0), code);
        EXPECT_EQ(account.characters.size(), 2u);
    }
    EXPECT_TRUE(account.createRefusals.empty());
    // A request of a bad length takes no refusal off.
    account.createRefusals = {132};
    // One byte short. The length is checked before the queue is touched, so the code is still
    // there afterwards.
    EXPECT_EQ(Create(state, account, std::vector<std::uint8_t>(20, 1)).outcome,
              RoadOutcome::BadLength);
    EXPECT_EQ(account.createRefusals.size(), 1u);
    account.createRefusals.clear();
    const RoadResult made = Create(state, account, body);
    ASSERT_EQ(made.replies.size(), 1u);
    EXPECT_EQ(made.replies[0].command, 6);
    EXPECT_EQ(account.characters.size(), 3u);
}

// Goes through all 32 values of the five-bit class for both genders; five of them may start.
TEST(CharCreate, EveryStartingClassIsCreatable) {
    for (std::uint8_t classId = 0; classId < 32; classId++) {
        const bool starting =
            classId == 1 || classId == 6 || classId == 11 || classId == 16 || classId == 21;
        for (const int gender : {0, 0x80}) {
            // The class sits in bits 2 to 6, between the low two bits and the gender bit: class 21
            // with 0x80 gives 0xD5. Even class 31 shifts to 0x7C and does not reach the gender
            // bit.
            const RoadAppearance look{static_cast<std::uint8_t>(gender | classId << 2 | 1), 0, 0,
                                      0};
            EXPECT_EQ(IsCreatableAppearance(look), starting) << int{classId};
        }
    }
}

TEST(CharCreate, BadLengthsAreRefused) {
    // Nothing at all, one byte short and one byte over the 21 expected.
    for (std::size_t size : {0u, 20u, 22u}) {
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        const RoadResult result = Create(state, account, std::vector<std::uint8_t>(size, 1));
        EXPECT_EQ(result.outcome, RoadOutcome::BadLength);
        EXPECT_EQ(result.reason, "5/1: expected 21 bytes, got " + std::to_string(size));
        EXPECT_EQ(account.characters.size(), 2u);
    }
}

} // namespace
