/*
 * Tests the account-data requests, first through HandleAccountDataRequest directly and then
 * through HandleWorldManagerRoad, which takes them together with the character requests. The block
 * tests compare an account whose five optional blocks are filled with one without them, and a
 * separate test ties each request to its own block. The remaining tests cover the prison state,
 * requests with an unexpected body, and which message ids the world manager's connection accepts.
 * Accounts come from MakeTestAccount, so what a test changes stays within that test.
 */
#include <gtest/gtest.h>

#include "tools/testserver/road/AccountDataHandler.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/WorldRoadHandler.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

// One request with its answer. blockSize leaves out the presence byte that precedes the block in
// the reply, so a block of 23 bytes makes a body of 24.
struct BlockCase {
    RoadMsg::Id request;
    RoadMsg::Id reply;
    std::size_t blockSize;
};

const BlockCase kBlockCases[] = {
    {{28, 2}, {28, 3}, 1024},  {{28, 4}, {28, 5}, 23},   {{28, 12}, {28, 13}, 226},
    {{28, 14}, {28, 15}, 242}, {{28, 10}, {28, 11}, 52},
};

// Fills the five blocks with five different nonzero bytes. Different, so that a block sent in the
// wrong reply shows; nonzero, so that a present block can't pass for the zeros of an absent one.
// Each optional is emplaced first, because fill needs a block to work on.
RoadAccount AccountWithBlocks() {
    RoadAccount account = MakeTestAccount();
    AccountDataBlocks& blocks = account.dataBlocks;
    blocks.quickSlots.emplace();
    blocks.quickSlots->fill(0xA1);
    blocks.gameOptions.emplace();
    blocks.gameOptions->fill(0xA2);
    blocks.windowLayout.emplace();
    blocks.windowLayout->fill(0xA3);
    blocks.keyMapping.emplace();
    blocks.keyMapping->fill(0xA4);
    blocks.systemOptions.emplace();
    blocks.systemOptions->fill(0xA5);
    return account;
}

TEST(AccountData, EachRequestGetsItsBlockAtFullSize) {
    const RoadAccount withBlocks = AccountWithBlocks();
    const RoadAccount without = MakeTestAccount();
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.reply.command);
        for (const RoadAccount* account : {&withBlocks, &without}) {
            const RoadResult result =
                HandleAccountDataRequest(*account, c.request.department, c.request.command, {});
            ASSERT_EQ(result.outcome, RoadOutcome::Handled);
            // Has to stop the test on failure, as the next line indexes the first reply.
            ASSERT_EQ(result.replies.size(), 1u);
            const ServerReply& reply = result.replies[0];
            EXPECT_EQ(reply.department, c.reply.department);
            EXPECT_EQ(reply.command, c.reply.command);
            ASSERT_EQ(reply.body.size(), 1 + c.blockSize);
            // Compares addresses, not contents: the loop walks over pointers to the two accounts.
            const bool present = account == &withBlocks;
            EXPECT_EQ(reply.body[0], present ? 1 : 0);
            // Each block was filled with its own byte; an absent one goes out as zeros.
            const std::uint8_t fill = present ? reply.body[1] : 0;
            if (present) {
                EXPECT_NE(fill, 0);
            }
            // The count equals the block size only if all bytes after the presence byte are the
            // same. The expected byte is read from the reply itself, so this alone would not
            // notice two blocks of equal fill being swapped; BlocksGoToTheirOwnReplies checks the
            // actual values.
            EXPECT_EQ(std::count(reply.body.begin() + 1, reply.body.end(), fill),
                      static_cast<std::ptrdiff_t>(c.blockSize));
        }
    }
}

TEST(AccountData, BlocksGoToTheirOwnReplies) {
    const RoadAccount account = AccountWithBlocks();
    const std::pair<RoadMsg::Id, std::uint8_t> fills[] = {
        {{28, 2}, 0xA1}, {{28, 4}, 0xA2}, {{28, 12}, 0xA3}, {{28, 14}, 0xA4}, {{28, 10}, 0xA5}};
    for (const auto& [request, fill] : fills) {
        const RoadResult result =
            HandleAccountDataRequest(account, request.department, request.command, {});
        ASSERT_EQ(result.replies.size(), 1u);
        // Index 1 is the block's first byte, after the presence byte.
        EXPECT_EQ(result.replies[0].body[1], fill) << request.command;
    }
}

// The body is two u16 values, the code at 0 and the minutes at 2. With no minutes left both are 0;
// with 45 minutes the code is 3504.
TEST(AccountData, PrisonStateCarriesCodeAndMinutes) {
    struct Case {
        std::uint16_t minutes;
        std::uint16_t code;
    };
    for (const Case c : {Case{0, 0}, Case{45, 3504}}) {
        RoadAccount account = MakeTestAccount();
        account.prisonMinutes = c.minutes;
        const RoadResult result = HandleAccountDataRequest(account, 31, 6, {});
        ASSERT_EQ(result.replies.size(), 1u);
        const ServerReply& reply = result.replies[0];
        EXPECT_EQ(reply.department, 31);
        EXPECT_EQ(reply.command, 7);
        ASSERT_EQ(reply.body.size(), 4u);
        EXPECT_EQ(U16At(reply.body, 0), c.code);
        EXPECT_EQ(U16At(reply.body, 2), c.minutes);
    }
}

TEST(AccountData, RequestsWithABodyAreRefused) {
    const RoadAccount account = MakeTestAccount();
    // A single zero byte is enough: the requests take no body, so the length is refused whatever
    // the content.
    const std::vector<std::uint8_t> body = {0};
    for (RoadMsg::Id request : {RoadMsg::Id{28, 2}, RoadMsg::Id{28, 4}, RoadMsg::Id{28, 10},
                                RoadMsg::Id{28, 12}, RoadMsg::Id{28, 14}, RoadMsg::Id{31, 6}}) {
        const RoadResult result =
            HandleAccountDataRequest(account, request.department, request.command, body);
        EXPECT_EQ(result.outcome, RoadOutcome::BadLength);
        EXPECT_TRUE(result.replies.empty());
        // Looks for part of the reason only, so the text around it, such as the message id, is not
        // fixed here.
        EXPECT_NE(result.reason.find("expected 0 bytes, got 1"), std::string::npos);
    }
}

TEST(WorldManagerRoad, TakesEveryRequestOfTheConnectionAndNothingElse) {
    struct Case {
        RoadMsg::Id request;
        std::size_t size;
        RoadMsg::Id reply;
        std::size_t replies = 1; // the last account-data answer brings the game's two messages
    };
    // The bodies are all zeros, so they mean slot 0 and an empty name where those apply. This is
    // why 5/1 is expected to bring the refusal 5/4: what counts here is that the request reaches
    // its handler, not that it succeeds.
    const Case cases[] = {
        {{4, 1}, 1, {4, 3}},     {{5, 7}, 1, {5, 12}},    {{5, 15}, 17, {5, 16}},
        {{45, 9}, 17, {45, 12}}, {{28, 2}, 0, {28, 3}},   {{31, 6}, 0, {31, 7}, 3},
        {{5, 1}, 21, {5, 4}},    {{4, 124}, 1, {4, 125}}, {{4, 120}, 4, {4, 121}},
        {{3, 31}, 1, {3, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.command);
        // State and account are made anew for each case, since a request such as the delete 5/7
        // changes the account and would affect the cases after it.
        CharSelectState state;
        RoadAccount account = MakeTestAccount();
        const std::vector<std::uint8_t> body(c.size, 0);
        const RoadResult result =
            HandleWorldManagerRoad(state, account, c.request.department, c.request.command, body);
        ASSERT_EQ(result.outcome, RoadOutcome::Handled);
        ASSERT_EQ(result.replies.size(), c.replies);
        EXPECT_EQ(result.replies[0].department, c.reply.department);
        EXPECT_EQ(result.replies[0].command, c.reply.command);
        // Only the first reply's route is checked, also for 31/6 with its three replies.
        EXPECT_EQ(result.replies[0].route, ReplyRoute::Sender);
    }
    CharSelectState state;
    RoadAccount account = MakeTestAccount();
    // 6/1 is the zone login's request, so the world manager's connection must leave it alone.
    for (RoadMsg::Id other : {RoadMsg::Id{2, 5}, RoadMsg::Id{3, 15}, RoadMsg::Id{6, 1}}) {
        EXPECT_EQ(
            HandleWorldManagerRoad(state, account, other.department, other.command, {}).outcome,
            RoadOutcome::NotHandled);
    }
}

} // namespace
