/*
 * Tests the character list and the select, delete, rename and forced-rename requests. The list
 * tests check the bytes that BuildCharListEntry and BuildCharacterList produce; the others go
 * through Send to HandleCharSelect and look at both the reply and the account, since a refusal
 * must leave the account unchanged. The test account has Alpha_1 in slot 0 and Bravo22 in slot 3,
 * the latter due for a forced rename. Slots and vector positions therefore differ: slot 3 is
 * characters[1].
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/testserver/road/CharSelectHandler.h"
#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

RoadResult Send(CharSelectState& state, RoadAccount& account, RoadMsg::Id id,
                const std::vector<std::uint8_t>& body) {
    return HandleCharSelect(state, account, id.department, id.command, body);
}

// The single reply of a handled result; an empty reply when there is not exactly one.
ServerReply OnlyReply(const RoadResult& result) {
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function that returns a reply. The stand-by reply of department 0 then keeps
    // front() from being called on an empty list.
    EXPECT_EQ(result.outcome, RoadOutcome::Handled);
    EXPECT_EQ(result.replies.size(), 1u);
    return result.replies.size() == 1 ? result.replies.front() : ServerReply{0, 0, {}};
}

TEST(CharListEntry, FieldsLieWhereTheListReadsThem) {
    RoadCharacter character = MakeTestAccount().characters[1];
    // Marks the first and last of the look block's 43 bytes, so its place in the entry can be seen
    // from both ends: 44 and 44 + 42 = 86.
    character.lookBlock[0] = 0x11;
    character.lookBlock[42] = 0x22;
    const CharListEntry entry = BuildCharListEntry(character);

    struct Field {
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // The numbers are little-endian: 501 is 0x01F5 and goes out as F5 01. The ranges join without
    // gaps up to byte 121, the entry's size; inside the look block only the two marked bytes are
    // compared.
    const Field fields[] = {
        {0, {0xF5, 0x01, 0, 0}},   // number 501
        {4, NameBytes("Bravo22")}, // name
        {20, {3, 0}},              // level
        {22, {3}},                 // slot
        {23, {'E', 'l', 'd', 'e', 'r', 0, 0, 0, 0, 0, 0, 0}},
        {35, {0, 0, 0, 0, 0}},                  // unread
        {40, {0x19, 0, 0, 0}},                  // appearance
        {44, {0x11}},                           // look block start
        {86, {0x22}},                           // look block end
        {87, std::vector<std::uint8_t>(28, 0)}, // unread
        {115, {1, 1}},                          // both rename flags
        {117, {0, 0, 0, 0}},                    // unread
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.offset);
        EXPECT_TRUE(std::equal(field.bytes.begin(), field.bytes.end(),
                               entry.begin() + static_cast<std::ptrdiff_t>(field.offset)));
    }
}

TEST(CharListEntry, DefaultLookBlockNamesNoParts) {
    // The first 40 bytes are 0xFF and the last three are 0, so the default is neither all zeros
    // nor all 0xFF.
    const LookBlock block = RoadCharacter::DefaultLookBlock();
    for (std::size_t i = 0; i < 40; i++) {
        EXPECT_EQ(block[i], 0xFF) << i;
    }
    EXPECT_EQ(block[40], 0);
    EXPECT_EQ(block[41], 0);
    EXPECT_EQ(block[42], 0);
}

TEST(CharacterList, CarriesHandleCountAndAtMostFiveEntries) {
    RoadAccount account = MakeTestAccount();
    // Six more on top of the two existing characters make eight, three more than the list may
    // carry. Slots repeat here, which the list builder has to accept.
    for (std::uint8_t slot = 0; slot < 6; slot++) {
        RoadCharacter extra;
        extra.slot = slot;
        account.characters.push_back(extra);
    }
    const ServerReply reply = BuildCharacterList(account);
    EXPECT_EQ(reply.department, 3);
    EXPECT_EQ(reply.command, 20);
    ASSERT_EQ(reply.body.size(), 3u + 5 * kCharListEntrySize);
    EXPECT_EQ(U16At(reply.body, 0), 42);
    EXPECT_EQ(reply.body[2], 5);
    const CharListEntry second = BuildCharListEntry(account.characters[1]);
    // The second entry starts after the 3 header bytes and one entry of 121, at byte 124.
    // Comparing the second one also checks the distance between entries, which the first could not
    // show.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), reply.body.begin() + 3 + 121));
}

TEST(CharSelect, SelectAcceptedNamesTheZoneServer) {
    CharSelectState state;
    state.zoneAddress = "127.0.0.1";
    // The two bytes differ, so a port written in the wrong byte order would show: 0xBEEF has to go
    // out as EF BE.
    state.zonePort = 0xBEEF;
    RoadAccount account = MakeTestAccount();
    const ServerReply reply = OnlyReply(Send(state, account, RoadMsg::kSelect, {3}));
    EXPECT_EQ(reply.department, 4);
    EXPECT_EQ(reply.command, 3);
    // The address fills 16 bytes, padded with zeros, and the port follows at 16, which makes 18 in
    // all.
    const std::vector<std::uint8_t> expected = {'1', '2', '7', '.', '0', '.', '0', '.',  '1',
                                                0,   0,   0,   0,   0,   0,   0,   0xEF, 0xBE};
    EXPECT_EQ(reply.body, expected);
    EXPECT_EQ(account.selectedSlot, 3);
}

// Of the 19 characters, 15 are kept: byte 14 holds the fifteenth, '5', and byte 15 stays 0 so that
// a reader finds the end of the address.
TEST(CharSelect, SelectAcceptedKeepsATerminatorAfterALongAddress) {
    const ServerReply reply = BuildSelectAccepted("1234567890123456789", 1);
    ASSERT_EQ(reply.body.size(), 18u);
    EXPECT_EQ(reply.body[14], '5');
    EXPECT_EQ(reply.body[15], 0);
}

TEST(CharSelect, RefusalsCarryTheirCodes) {
    struct Case {
        const char* what;
        RoadMsg::Id request;
        std::uint8_t slot;
        std::uint16_t selectRefusal;
        std::uint16_t deleteRefusal;
        RoadMsg::Id reply;
        std::uint16_t code;
    };
    // A refusal set on a character is sent as it stands, and 0 means that none is set. An empty
    // slot has codes of its own, 321 for select and 199 for delete.
    const Case cases[] = {
        {"select empty slot", RoadMsg::kSelect, 1, 0, 0, RoadMsg::kSelectRefused, 321},
        {"select refused", RoadMsg::kSelect, 0, 1413, 0, RoadMsg::kSelectRefused, 1413},
        {"delete empty slot", RoadMsg::kDelete, 4, 0, 0, RoadMsg::kDeleteRefused, 199},
        {"delete refused", RoadMsg::kDelete, 0, 0, 77, RoadMsg::kDeleteRefused, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        // The refusals go on the character in slot 0 only; the empty-slot cases use slots 1 and 4
        // and leave both at 0.
        account.characters[0].selectRefusal = c.selectRefusal;
        account.characters[0].deleteRefusal = c.deleteRefusal;
        const ServerReply reply = OnlyReply(Send(state, account, c.request, {c.slot}));
        EXPECT_EQ(reply.department, c.reply.department);
        EXPECT_EQ(reply.command, c.reply.command);
        ASSERT_EQ(reply.body.size(), 2u);
        EXPECT_EQ(U16At(reply.body, 0), c.code);
        EXPECT_EQ(account.characters.size(), 2u);
        EXPECT_EQ(account.selectedSlot, -1);
    }
}

TEST(CharSelect, DeleteRemovesTheCharacterAndItsSelection) {
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    // Set directly instead of through a select request, so the test depends on the delete alone.
    // Without the reset to -1 the account would go on pointing at a character that is gone.
    account.selectedSlot = 3;
    const ServerReply reply = OnlyReply(Send(state, account, RoadMsg::kDelete, {3}));
    EXPECT_EQ(reply.department, 5);
    EXPECT_EQ(reply.command, 12);
    EXPECT_EQ(reply.body, std::vector<std::uint8_t>{3});
    ASSERT_EQ(account.characters.size(), 1u);
    EXPECT_EQ(account.characters[0].slot, 0);
    EXPECT_EQ(account.selectedSlot, -1);
    // Deleting it again finds nothing.
    EXPECT_EQ(U16At(OnlyReply(Send(state, account, RoadMsg::kDelete, {3})).body, 0), 199);
}

// One rename with its expected outcome. The flag stands for a clash outside the account; a clash
// within it comes from the name itself.
struct NameCase {
    const char* what;
    std::vector<std::uint8_t> name; // 16 bytes
    std::uint8_t slot;
    bool otherAccountHasIt;
    bool accepted;
};

std::vector<NameCase> RenameCases() {
    std::vector<std::uint8_t> afterTerminator = NameBytes("Good");
    // "Good" ends at index 3 and its terminator is at 4, so the byte at 6 lies behind the end of
    // the name. Such a name is refused, not cut at the terminator.
    afterTerminator[6] = 'x';
    std::vector<std::uint8_t> highByte = NameBytes("Name");
    highByte[1] = 0xB0;
    // Four bytes is the least a name may have and 16 the most, where no room for a terminator is
    // left. A character's own name is accepted, so the search for duplicates must not count the
    // character being renamed.
    return {
        {"letters, digit, underscore", NameBytes("New_9"), 0, false, true},
        {"sixteen bytes unterminated", NameBytes("ABCDEFGHIJKLMNOP"), 0, false, true},
        {"its own name", NameBytes("Alpha_1"), 0, false, true},
        {"three bytes", NameBytes("abc"), 0, false, false},
        {"empty", NameBytes(""), 0, false, false},
        {"a space", NameBytes("ab cd"), 0, false, false},
        {"a sign", NameBytes("ab-cd"), 0, false, false},
        {"a byte of 0x80 or more", highByte, 0, false, false},
        {"bytes after the terminator", afterTerminator, 0, false, false},
        {"another character's name", NameBytes("Bravo22"), 0, false, false},
        {"another account's name", NameBytes("Taken1"), 0, true, false},
        {"no character in the slot", NameBytes("Fresh1"), 2, false, false},
    };
}

TEST(CharSelect, RenameTakesValidFreeNamesOnly) {
    for (const NameCase& c : RenameCases()) {
        SCOPED_TRACE(c.what);
        CharSelectState state;
        state.isNameTaken = [&c](const CharName&) { return c.otherAccountHasIt; };
        RoadAccount account = MakeTestAccount();
        const ServerReply reply =
            OnlyReply(Send(state, account, RoadMsg::kRename, Concat({{c.slot}, c.name})));
        EXPECT_EQ(reply.department, 5);
        EXPECT_EQ(reply.command, 16);
        ASSERT_EQ(reply.body.size(), 19u);
        // Slot and name come back as sent, also on a refusal; the result follows at 1 + 16 = 17,
        // with 208 for accepted and 209 for refused.
        EXPECT_EQ(reply.body[0], c.slot);
        EXPECT_TRUE(std::equal(c.name.begin(), c.name.end(), reply.body.begin() + 1));
        EXPECT_EQ(U16At(reply.body, 17), c.accepted ? 208 : 209);
        // The character in slot 0 is checked in every case. For the empty slot 2 this shows that
        // the rename did not fall on another character.
        const std::vector<std::uint8_t> kept = c.accepted ? c.name : NameBytes("Alpha_1");
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), account.characters[0].name.begin()));
    }
}

// A forced rename works only on a character whose flags ask for it. 8384 is success, 8401 means no
// rename is due or the slot is empty, and 8391 means the name is invalid or taken.
TEST(CharSelect, ForcedRenameClearsBothFlags) {
    struct Case {
        const char* what;
        std::uint8_t slot;
        std::vector<std::uint8_t> name;
        std::uint16_t result;
    };
    const Case cases[] = {
        {"due", 3, NameBytes("Charlie3"), 8384},
        {"not due", 0, NameBytes("Charlie3"), 8401},
        {"no character", 4, NameBytes("Charlie3"), 8401},
        {"invalid name", 3, NameBytes("no"), 8391},
        {"taken name", 3, NameBytes("Alpha_1"), 8391},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        const ServerReply reply =
            OnlyReply(Send(state, account, RoadMsg::kForcedRename, Concat({{c.slot}, c.name})));
        EXPECT_EQ(reply.department, 45);
        EXPECT_EQ(reply.command, 12);
        ASSERT_EQ(reply.body.size(), 19u);
        // The order differs from the plain rename's reply: here the result comes first, then the
        // slot at 2 and the name at 3.
        EXPECT_EQ(U16At(reply.body, 0), c.result);
        EXPECT_EQ(reply.body[2], c.slot);
        EXPECT_TRUE(std::equal(c.name.begin(), c.name.end(), reply.body.begin() + 3));
        // Bravo22 is looked at in every case, also when the request names slot 0 or 4, so a change
        // to the wrong character would be noticed.
        const RoadCharacter& bravo = account.characters[1];
        const bool done = c.result == 8384;
        EXPECT_EQ(bravo.renameRequired, done ? 0 : 1);
        EXPECT_EQ(bravo.renameSecond, done ? 0 : 1);
        EXPECT_EQ(bravo.name, done ? MakeCharName("Charlie3") : MakeCharName("Bravo22"));
    }
}

TEST(CharSelect, AForcedRenameResultOfTheCharacterIsSentAndChangesNothing) {
    // Even a good name for a character that is due gets the set result.
    for (const std::uint16_t result : {std::uint16_t{8401}, std::uint16_t{8400}}) {
        SCOPED_TRACE(result);
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        // A result set on the character takes precedence over the checks of name and flags. Both
        // flags stay at 1, so the rename remains due.
        account.characters[1].forcedRenameResult = result;
        const ServerReply reply = OnlyReply(
            Send(state, account, RoadMsg::kForcedRename, Concat({{3}, NameBytes("Charlie3")})));
        ASSERT_EQ(reply.body.size(), 19u);
        EXPECT_EQ(U16At(reply.body, 0), result);
        EXPECT_EQ(reply.body[2], 3);
        const RoadCharacter& bravo = account.characters[1];
        EXPECT_EQ(bravo.name, MakeCharName("Bravo22"));
        EXPECT_EQ(bravo.renameRequired, 1);
        EXPECT_EQ(bravo.renameSecond, 1);
    }
}

// Sizes above and below the expected one are tried for each request, and the request must end
// without any reply.
TEST(CharSelect, BadLengthsAreRefusedAndChangeNothing) {
    struct Case {
        RoadMsg::Id request;
        std::size_t size;
        std::size_t expected;
    };
    const Case cases[] = {
        {RoadMsg::kSelect, 0, 1},        {RoadMsg::kSelect, 2, 1},
        {RoadMsg::kDelete, 0, 1},        {RoadMsg::kDelete, 2, 1},
        {RoadMsg::kRename, 16, 17},      {RoadMsg::kRename, 18, 17},
        {RoadMsg::kForcedRename, 1, 17}, {RoadMsg::kForcedRename, 18, 17},
    };
    for (const Case& c : cases) {
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        // Zeros name slot 0, which has a character. If the length were not checked first, a
        // two-byte select or delete would act on it, and the account checks below would fail.
        const std::vector<std::uint8_t> body(c.size, 0);
        const RoadResult result = Send(state, account, c.request, body);
        EXPECT_EQ(result.outcome, RoadOutcome::BadLength);
        EXPECT_TRUE(result.replies.empty());
        const std::string reason =
            std::to_string(c.request.department) + "/" + std::to_string(c.request.command) +
            ": expected " + std::to_string(c.expected) + " bytes, got " + std::to_string(c.size);
        // Compares the whole text, for example "5/15: expected 17 bytes, got 16" for a rename that
        // is one byte short.
        EXPECT_EQ(result.reason, reason);
        EXPECT_EQ(account.characters.size(), 2u);
        EXPECT_EQ(account.characters[0].name, MakeCharName("Alpha_1"));
        EXPECT_EQ(account.selectedSlot, -1);
    }
}

TEST(CharSelect, OtherMessagesAreNotTaken) {
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    // 5/1 is the creation request, which HandleCharCreate takes. NotHandled differs from BadLength
    // in that it leaves the message open to another handler.
    for (RoadMsg::Id id : {RoadMsg::Id{2, 5}, RoadMsg::Id{4, 2}, RoadMsg::Id{5, 1}}) {
        EXPECT_EQ(Send(state, account, id, {0}).outcome, RoadOutcome::NotHandled);
    }
}

} // namespace
