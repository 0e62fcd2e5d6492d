// The answers to the player's chat and whispers: the echo of a chat line to its speaker (none
// for '&' lines), the notices of the administrator query by account, the whisper request read
// and the whisper answers' layouts.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/ChatAnswers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The two bytes differ, so a handle stored in the wrong byte order would fail the comparison.
constexpr std::uint16_t kHandle = 0x1234;

// Lays out a chat body as one length byte and then the characters: "hello there" gives 11 followed
// by 11 bytes. The length is cast to a byte, so a text over 255 characters would carry a wrong
// length.
Bytes ChatBody(std::string_view kText) {
    Bytes kBody = {static_cast<std::uint8_t>(kText.size())};
    kBody.insert(kBody.end(), kText.begin(), kText.end());
    return kBody;
}

// The name goes into a zero-filled field of 16 bytes, with the chat layout behind it: the length
// at byte 16 and the text from byte 17. "Aldric" and "psst" give 16 + 1 + 4 = 21 bytes. The copy
// has no bound of its own, so a name must not exceed 16 characters.
Bytes WhisperBody(std::string_view kName, std::string_view kText) {
    Bytes kBody(16, 0);
    std::copy(kName.begin(), kName.end(), kBody.begin());
    const Bytes kLine = ChatBody(kText);
    kBody.insert(kBody.end(), kLine.begin(), kLine.end());
    return kBody;
}

// Takes the rest of the body from uiAt to the end, so a comparison also fails on stray bytes after
// the text. uiAt must not lie beyond the body, which is why the tests assert the size before
// calling this.
std::string Text(const Bytes& kBody, std::size_t uiAt) {
    return std::string(kBody.begin() + static_cast<std::ptrdiff_t>(uiAt), kBody.end());
}

TEST(ChatAnswersTest, AChatLineIsEchoedToItsSpeakerButNotAnAmpersandLine) {
    std::vector<ServerReply> kAnswers = AnswerChatLine(kHandle, false, ChatBody("hello there"));
    ASSERT_EQ(kAnswers.size(), 1u);
    const ServerReply& kEcho = kAnswers[0];
    EXPECT_EQ(kEcho.department, 8);
    EXPECT_EQ(kEcho.command, 2);
    EXPECT_EQ(kEcho.route, ReplyRoute::Sender);
    // Four bytes come before the text: the handle in two, then the length and the flags.
    ASSERT_EQ(kEcho.body.size(), 4u + 11);
    EXPECT_EQ(LittleEndian::LoadU16(kEcho.body.data()), kHandle);
    EXPECT_EQ(kEcho.body[2], 11);
    EXPECT_EQ(kEcho.body[3], kChatEchoFlags);
    EXPECT_EQ(Text(kEcho.body, 4), "hello there");

    // Apart from the '&' line, these bodies break the rule that the length byte counts exactly the
    // bytes behind it: {5, 'a', 'b'} promises five and holds two, {1, 'a', 'b'} promises one and
    // holds two.
    const struct {
        const char* pcWhat;
        Bytes kBody;
    } kSilent[] = {
        {"a line beginning with '&'", ChatBody("&who")},
        {"no length byte", {}},
        {"a length beyond the body", {5, 'a', 'b'}},
        {"a byte beyond the length", {1, 'a', 'b'}},
    };
    for (const auto& kCase : kSilent) {
        SCOPED_TRACE(kCase.pcWhat);
        // The administrator flag is set here, so the silence does not depend on a plain account.
        EXPECT_TRUE(AnswerChatLine(kHandle, true, kCase.kBody).empty());
    }
}

TEST(ChatAnswersTest, TheAdministratorQueryGetsTheStaffNoticeAPlainAccountAnOrdinaryOneFirst) {
    // The notices are listed in the order they must arrive: a plain account gets two answers to
    // the one query, the staff notice being the second.
    const struct {
        bool bAdministrator;
        std::vector<std::string_view> kNotices;
    } kCases[] = {
        {true, {kStaffNoticeText}},
        {false, {kPlainNoticeText, kStaffNoticeText}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.bAdministrator);
        const std::vector<ServerReply> kAnswers =
            AnswerChatLine(kHandle, kCase.bAdministrator, ChatBody(kAdminLevelQuery));
        // An assertion and not an expectation, because the loop indexes kNotices by the answers'
        // count.
        ASSERT_EQ(kAnswers.size(), kCase.kNotices.size());
        for (std::size_t ui = 0; ui < kAnswers.size(); ui++) {
            EXPECT_EQ(kAnswers[ui].department, 8);
            EXPECT_EQ(kAnswers[ui].command, 17);
            ASSERT_FALSE(kAnswers[ui].body.empty());
            EXPECT_EQ(kAnswers[ui].body[0], kCase.kNotices[ui].size());
            EXPECT_EQ(Text(kAnswers[ui].body, 1), kCase.kNotices[ui]);
        }
    }
}

TEST(ChatAnswersTest, AWhisperRequestIsReadWithinItsLayout) {
    const std::optional<WhisperRequest> kRequest =
        ReadWhisperRequest(WhisperBody("Aldric", "psst"));
    ASSERT_TRUE(kRequest.has_value());
    EXPECT_EQ(kRequest->kReceiver, "Aldric");
    EXPECT_EQ(kRequest->kText, (Bytes{'p', 's', 's', 't'}));
    // A name of all 16 bytes has no terminator.
    const std::optional<WhisperRequest> kLong =
        ReadWhisperRequest(WhisperBody("SixteenCharsName", "x"));
    ASSERT_TRUE(kLong.has_value());
    EXPECT_EQ(kLong->kReceiver, "SixteenCharsName");

    // The length byte still says 4 in both bodies, while 3 and 5 characters follow it. The plain
    // 16 zero bytes in the loop end before the length byte.
    Bytes kShort = WhisperBody("Aldric", "psst");
    kShort.pop_back();
    Bytes kLonger = WhisperBody("Aldric", "psst");
    kLonger.push_back('!');
    for (const Bytes& kBad : {Bytes(16, 0), kShort, kLonger}) {
        EXPECT_FALSE(ReadWhisperRequest(kBad).has_value());
    }
}

TEST(ChatAnswersTest, TheWhisperAnswersCarryTheNameTheFlagsAndTheText) {
    const Bytes kText = {'h', 'i'};
    const ServerReply kSent = MakeWhisperSent("Brenna", kText);
    EXPECT_EQ(kSent.command, 15);
    ASSERT_EQ(kSent.body.size(), 16u + 1 + 2);
    EXPECT_EQ(std::string(kSent.body.begin(), kSent.body.begin() + 6), "Brenna");
    // The six letters leave ten bytes of the name field, which must be zero and not left over from
    // something else.
    EXPECT_EQ(Bytes(kSent.body.begin() + 6, kSent.body.begin() + 16), Bytes(10, 0));
    EXPECT_EQ(kSent.body[16], 2);
    EXPECT_EQ(Text(kSent.body, 17), "hi");

    const ServerReply kReceived = MakeWhisperReceived("Aldric", kText);
    EXPECT_EQ(kReceived.command, 13);
    // One byte more than the sent answer: a flag stands at byte 16, which pushes the length to 17
    // and the text to 18.
    ASSERT_EQ(kReceived.body.size(), 16u + 2 + 2);
    EXPECT_EQ(std::string(kReceived.body.begin(), kReceived.body.begin() + 6), "Aldric");
    EXPECT_EQ(kReceived.body[16], 0) << "an ordinary whisper";
    EXPECT_EQ(kReceived.body[17], 2);
    EXPECT_EQ(Text(kReceived.body, 18), "hi");

    const ServerReply kFailed = MakeWhisperFailed(kWhisperUnknownNameCode);
    EXPECT_EQ(kFailed.command, 14);
    ASSERT_EQ(kFailed.body.size(), 2u);
    // The body is nothing but the code in little-endian order, 3945 being the bytes 0x69 0x0F.
    EXPECT_EQ(LittleEndian::LoadU16(kFailed.body.data()), 3945);
}

} // namespace
