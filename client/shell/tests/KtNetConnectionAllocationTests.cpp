// The connections' messages cost no allocation: dispatching a full receive buffer, answering
// heartbeats and building and sending messages run on the fixed buffers alone. A program of its
// own, since counting replaces the global operator new.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "client/shell/KtGameConnection.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/AllocationCounter.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// Counts the messages it hears without keeping them.
class CountingFrameWork : public KtFrameWork {
public:
    std::uint32_t OnNetMessage(std::uint32_t, std::uint32_t, std::uint32_t uiLength,
                               const std::uint8_t*) override {
        m_uiHeard++;
        return uiLength;
    }
    std::uint32_t m_uiHeard = 0;
};

TEST(KtNetConnectionAllocationTest, MessagesInAndOutTakeNothingFromTheHeap) {
    SocketLayer kSocketLayer;
    ScriptedPeer kPeer(ScrambleTable());
    kPeer.Accept().SetScrambleIndex(3).ExpectPayload({0x0D, 0x08});
    NiRefPtr<KtGameConnection> spConnection = new KtGameConnection;
    ASSERT_TRUE(ConnectLoopback(*spConnection, kPeer.GetPort()));
    spConnection->SetSeed(3);
    ASSERT_TRUE(spConnection->SendRequest2_13());
    // Once the peer has read that, its thread idles: every allocation counted is the client's.
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (kPeer.GetFrames().empty() && std::chrono::steady_clock::now() < kDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(kPeer.GetFrames().size(), 1u) << kPeer.GetFailure();

    std::vector<Bytes> kParts;
    for (std::uint16_t i = 0; i < 100; i++) {
        kParts.push_back(i % 10 == 0 ? Frame(2, 4) : Frame(8, i, Bytes(300, 1)));
    }
    const Bytes kBuffered = Join(kParts);
    ASSERT_LE(kBuffered.size(), KtSocket::BUFFER_SIZE);
    ASSERT_EQ(spConnection->GetSocket().StoreReceived(kBuffered.data(),
                                                      static_cast<std::uint32_t>(kBuffered.size())),
              kBuffered.size());
    CountingFrameWork kListener;
    const std::uint8_t aucBody[64] = {};

    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    spConnection->Dispatch(&kListener, KtNetConnection::DISPATCH_PER_FRAME);
    for (int i = 0; i < 10; i++) {
        spConnection->AppendData("\x01\x20", 2);
        spConnection->AppendData(aucBody, 32);
        spConnection->SendData(aucBody, 32);
        spConnection->CheckSend();
    }
    const std::uint64_t uiAllocations = AllocationCounter::GetAllocationCount() - uiBefore;

    EXPECT_EQ(kListener.m_uiHeard, 90u);
    EXPECT_EQ(uiAllocations, 0u);
    EXPECT_TRUE(spConnection->IsConnected());
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure(); // closes first: no wait at the close
}

} // namespace
