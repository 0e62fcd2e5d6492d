// The zone's answers to the player's walk, run and stop requests: the move 8/105 to the
// request's destination at the mode's speed, the placement 8/27 at the stop's point, nothing
// for other requests or bodies of another size.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/MoveAnswers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kHandle = 0x1234;

Bytes U32s(std::initializer_list<std::uint32_t> kValues) {
    Bytes kBytes;
    for (std::uint32_t uiValue : kValues) {
        const std::size_t uiAt = kBytes.size();
        kBytes.resize(uiAt + 4);
        LittleEndian::StoreU32(kBytes.data() + uiAt, uiValue);
    }
    return kBytes;
}

TEST(MoveAnswersTest, WalkAndRunRequestsAreAnsweredWithThePlayersMove) {
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        std::uint16_t usSpeed;
    } kCases[] = {
        {"walk", 23, kServerWalkSpeed},
        {"run", 25, kServerRunSpeed},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const std::optional<ServerReply> kAnswer =
            AnswerMoveRequest(kHandle, 8, kCase.usCommand, U32s({100, 200, 0x80000010u, 450}));
        ASSERT_TRUE(kAnswer.has_value());
        EXPECT_EQ(kAnswer->department, 8);
        EXPECT_EQ(kAnswer->command, 105);
        EXPECT_EQ(kAnswer->route, ReplyRoute::Sender);
        ASSERT_EQ(kAnswer->body.size(), kMoveAnswerSize);
        const std::uint8_t* puc = kAnswer->body.data();
        EXPECT_EQ(LittleEndian::LoadU16(puc), kHandle);
        EXPECT_EQ(Bytes(puc + 2, puc + 10), Bytes(8, 0)) << "the unused bytes";
        EXPECT_EQ(LittleEndian::LoadU32(puc + 10), 0x80000010u) << "the destination";
        EXPECT_EQ(LittleEndian::LoadU32(puc + 14), 450u);
        EXPECT_EQ(LittleEndian::LoadU16(puc + 18), kCase.usSpeed);
        EXPECT_EQ(puc[20], 0) << "facing along the move";
    }
}

TEST(MoveAnswersTest, AStopIsAnsweredWithThePlacementAtItsPoint) {
    const Bytes kStop = U32s({321, 654});
    const std::optional<ServerReply> kAnswer = AnswerMoveRequest(kHandle, 8, 18, kStop);
    ASSERT_TRUE(kAnswer.has_value());
    EXPECT_EQ(kAnswer->department, 8);
    EXPECT_EQ(kAnswer->command, 27);
    EXPECT_EQ(kAnswer->body, kStop);
}

TEST(MoveAnswersTest, OtherRequestsAndSizesGetNoAnswer) {
    const struct {
        const char* pcWhat;
        std::uint8_t ucDepartment;
        std::uint16_t usCommand;
        Bytes kBody;
    } kCases[] = {
        {"a walk a byte short", 8, 23, Bytes(kMoveRequestSize - 1)},
        {"a run a byte long", 8, 25, Bytes(kMoveRequestSize + 1)},
        {"a stop of a move's size", 8, 18, Bytes(kMoveRequestSize)},
        {"another act request", 8, 29, Bytes(1)},
        {"another department", 9, 25, Bytes(kMoveRequestSize)},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        EXPECT_FALSE(AnswerMoveRequest(kHandle, kCase.ucDepartment, kCase.usCommand, kCase.kBody)
                         .has_value());
    }
}

} // namespace
