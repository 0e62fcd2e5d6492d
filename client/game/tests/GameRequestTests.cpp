// The game framework's generic senders on the capturing connections: the opcode and body on the
// zone or the world-manager connection, a prepared request, and its refusal in a special map
// mode, which stages nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/PreparedRequest.h"
#include "client/world/World.h"

namespace {

using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using net_test::Payload;

// Checks what the framework's senders put on the wire by running each on fresh loopback
// connections through RunOnPeers, whose scripted peers compare the payloads. A sender's return
// value is checked inside the step, its bytes only when the peers finish. The map mode lives in
// the World singleton, so TearDown sets it back to 0 for tests that follow.
class GameRequestGenericTest : public GameRequestTest {
protected:
    void TearDown() override {
        World::GetInstance().SetMapMode(0);
        GameRequestTest::TearDown();
    }
};

TEST_F(GameRequestGenericTest, EachSenderPutsItsOpcodeAndBodyOnItsConnection) {
    const std::uint8_t aucBody[3] = {0x11, 0x22, 0x33};
    struct Case {
        const char* m_pcName;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
        // The senders below capture the body and the prepared requests by reference, so those
        // locals must outlive the table.
        std::function<bool(GameFrameWork&)> m_kSend;
    };
    // Length 2 over a three-byte array: the peer must read 0x11, 0x22 and no 0x33.
    const PreparedRequest kPrepared{12, 57, aucBody, 2};
    // With a null body the stated length of 5 counts for nothing; the opcode goes out alone.
    const PreparedRequest kOpcodeOnly{9, 50, nullptr, 5};
    const Case akCases[] = {
        {"Send",
         {Payload(2, 18, {0x11, 0x22, 0x33})},
         {},
         [&](GameFrameWork& rkGame) { return rkGame.Send(2, 18, aucBody, 3); }},
        {"SendWorld without a body",
         {},
         {Payload(14, 82)},
         [&](GameFrameWork& rkGame) { return rkGame.SendWorld(14, 82, nullptr, 0); }},
        {"SendPrepared",
         {Payload(12, 57, {0x11, 0x22})},
         {},
         [&](GameFrameWork& rkGame) { return rkGame.SendPrepared(&kPrepared); }},
        {"SendPrepared with a null body",
         {Payload(9, 50)},
         {},
         [&](GameFrameWork& rkGame) { return rkGame.SendPrepared(&kOpcodeOnly); }},
        {"SendPreparedWorld",
         {},
         {Payload(12, 57, {0x11, 0x22})},
         [&](GameFrameWork& rkGame) { return rkGame.SendPreparedWorld(&kPrepared); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A fatal assertion in RunOnPeers returns only from that helper, so the remaining cases
        // still run.
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld,
                   [&](GameFrameWork& rkGame) { EXPECT_TRUE(kCase.m_kSend(rkGame)); });
    }
}

TEST_F(GameRequestGenericTest, APreparedRequestIsRefusedOutsideOrdinaryMapsWithoutAStagedByte) {
    const std::uint8_t aucBody[2] = {0x01, 0x02};
    const PreparedRequest kPrepared{12, 57, aucBody, 2};
    // Any mode set here stays in force while the step runs, for both connections.
    World::GetInstance().SetMapMode(3);
    RunOnPeers({Payload(8, 11)}, {Payload(12, 57, {0x01, 0x02})}, [&](GameFrameWork& rkGame) {
        // Counted before the refusal, so that lines already held don't matter.
        const std::size_t uiLines = rkGame.GetSystemMessages().size();
        EXPECT_FALSE(rkGame.SendPrepared(&kPrepared));
        EXPECT_EQ(rkGame.GetSystemMessages().size(), uiLines + 1) << "the refusal's text";
        // A null request also returns false; the line count isn't checked again after it.
        EXPECT_FALSE(rkGame.SendPrepared(nullptr));
        // The next request goes out unprefixed; the world manager's is not refused.
        EXPECT_TRUE(rkGame.Send(8, 11, nullptr, 0));
        EXPECT_TRUE(rkGame.SendPreparedWorld(&kPrepared));
    });
}

TEST_F(GameRequestGenericTest, WithoutConnectionsNothingIsSent) {
    // AttachConnections is not called here, so even a valid one-byte body makes both senders
    // return false.
    GameFrameWork kGame;
    const std::uint8_t ucByte = 1;
    EXPECT_FALSE(kGame.Send(8, 8, &ucByte, 1));
    EXPECT_FALSE(kGame.SendWorld(8, 12, &ucByte, 1));
}

} // namespace
