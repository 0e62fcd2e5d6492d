// The connections' hot paths: SendFrame with scrambling (to a loopback peer that drains what
// it gets), frame extraction of 3- and 300-byte payloads from a nearly full receive buffer, and
// Dispatch of 100 messages from a full buffer, whose budget is under 100 us. None may allocate
// per message: a measured round that allocates fails the run (exit code 1).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/DrainingPeer.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtSocket.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/net/WinSock.h"
#include "testkit/AllocationCounter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool g_bAllocated = false;

// Counts the messages it hears.
class CountingFrameWork : public KtFrameWork {
public:
    std::uint32_t OnNetMessage(std::uint32_t, std::uint32_t, std::uint32_t uiLength,
                               const std::uint8_t* pucBody) override {
        m_uiHeard++;
        m_uiSum += uiLength != 0 ? pucBody[0] : 0;
        return uiLength;
    }
    std::uint32_t m_uiHeard = 0;
    std::uint32_t m_uiSum = 0;
};

// Reports the allocations of the measured rounds and fails the run when there were any.
void CheckAllocations(benchmark::State& kState, std::uint64_t uiAllocations) {
    const auto dRounds = static_cast<double>(kState.iterations());
    kState.counters["allocs_per_round"] =
        static_cast<double>(uiAllocations) / (dRounds > 0 ? dRounds : 1.0);
    if (uiAllocations != 0) {
        g_bAllocated = true;
        kState.SkipWithError("a measured round allocated");
    }
}

// A frame of department 8 with a payload of uiPayload bytes, framed as a server frames it.
Bytes MakeFrame(std::uint32_t uiPayload, std::uint16_t usCommand) {
    Bytes kFrame;
    if (uiPayload < 256) {
        kFrame.push_back(static_cast<std::uint8_t>(uiPayload));
    } else {
        kFrame = {0, static_cast<std::uint8_t>(uiPayload & 0xFF),
                  static_cast<std::uint8_t>(uiPayload >> 8)};
    }
    const std::uint16_t usOpcode = KtNetConnection::MakeOpcode(8, usCommand);
    kFrame.push_back(static_cast<std::uint8_t>(usOpcode & 0xFF));
    kFrame.push_back(static_cast<std::uint8_t>(usOpcode >> 8));
    for (std::uint32_t i = 2; i < uiPayload; i++) {
        kFrame.push_back(static_cast<std::uint8_t>(i));
    }
    return kFrame;
}

void BM_SendFrameScrambled(benchmark::State& kState) {
    DrainingPeer kPeer;
    auto spSocket = std::make_unique<KtSocket>();
    if (kPeer.GetPort() == 0 || !spSocket->Connect(127, 0, 0, 1, kPeer.GetPort())) {
        kState.SkipWithError("no loopback peer");
        return;
    }
    spSocket->SetSeed(1234);
    const Bytes kPayload(static_cast<std::size_t>(kState.range(0)), 0x5A);
    const auto uiLength = static_cast<std::uint32_t>(kPayload.size());
    std::uint64_t uiAllocations = 0;
    std::uint64_t uiRefused = 0;
    for (auto _ : kState) {
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        const bool bSent = spSocket->SendFrame(kPayload.data(), uiLength);
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        if (!bSent || spSocket->GetSendQueueLength() > KtSocket::BUFFER_SIZE / 2) {
            // The peer fell behind: let it catch up off the clock, so that every measured
            // frame has room in the queue.
            kState.PauseTiming();
            uiRefused += bSent ? 0 : 1;
            while (spSocket->GetSendQueueLength() > 0) {
                spSocket->Flush();
            }
            kState.ResumeTiming();
        }
    }
    kState.counters["refused"] = static_cast<double>(uiRefused);
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * uiLength);
    CheckAllocations(kState, uiAllocations);
    spSocket->Close();
}
BENCHMARK(BM_SendFrameScrambled)->Arg(3)->Arg(300)->Unit(benchmark::kNanosecond);

void BM_ExtractFrameFromANearlyFullBuffer(benchmark::State& kState) {
    const auto uiPayload = static_cast<std::uint32_t>(kState.range(0));
    const Bytes kFrame = MakeFrame(uiPayload, 1);
    auto spSocket = std::make_unique<KtSocket>();
    // Filled to within one frame of the end; each round takes the first frame (moving the
    // rest down) and puts one back at the end.
    while (spSocket->GetReceiveLength() + 2 * kFrame.size() <= KtSocket::BUFFER_SIZE) {
        spSocket->StoreReceived(kFrame.data(), static_cast<std::uint32_t>(kFrame.size()));
    }
    std::vector<std::uint8_t> kBuffer(KtSocket::BUFFER_SIZE);
    std::uint64_t uiAllocations = 0;
    std::uint64_t uiWrong = 0;
    for (auto _ : kState) {
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        const int iLength = spSocket->ExtractFrame(kBuffer.data(), KtSocket::BUFFER_SIZE);
        spSocket->StoreReceived(kFrame.data(), static_cast<std::uint32_t>(kFrame.size()));
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        uiWrong += iLength != static_cast<int>(uiPayload) ? 1 : 0;
        benchmark::DoNotOptimize(kBuffer.data());
    }
    if (uiWrong != 0) {
        kState.SkipWithError("a frame was not taken whole");
    }
    kState.counters["buffered"] = static_cast<double>(spSocket->GetReceiveLength());
    CheckAllocations(kState, uiAllocations);
}
BENCHMARK(BM_ExtractFrameFromANearlyFullBuffer)->Arg(3)->Arg(300)->Unit(benchmark::kNanosecond);

// 100 messages taken from a receive buffer filled with frames of range(0) payload bytes (100
// of the 108 that fill it at 300 bytes, of the 8,192 at 3), by one call as a framework makes
// per frame.
void BM_Dispatch100FromAFullBuffer(benchmark::State& kState) {
    DrainingPeer kPeer;
    NiRefPtr<KtGameConnection> spConnection = new KtGameConnection;
    spConnection->SetHost("127.0.0.1");
    spConnection->SetPort(kPeer.GetPort());
    if (kPeer.GetPort() == 0 || !spConnection->ConnectStored()) {
        kState.SkipWithError("no loopback peer");
        return;
    }
    const auto uiPayload = static_cast<std::uint32_t>(kState.range(0));
    const Bytes kFrame = MakeFrame(uiPayload, 1);
    Bytes kFull;
    while (kFull.size() + kFrame.size() <= KtSocket::BUFFER_SIZE) {
        kFull.insert(kFull.end(), kFrame.begin(), kFrame.end());
    }
    const std::uint32_t uiTaken =
        static_cast<std::uint32_t>(kFrame.size()) * KtNetConnection::DISPATCH_PER_FRAME;
    KtSocket& kSocket = spConnection->GetSocket();
    kSocket.StoreReceived(kFull.data(), static_cast<std::uint32_t>(kFull.size()));
    CountingFrameWork kListener;
    std::uint64_t uiAllocations = 0;
    std::uint32_t uiExpected = 0;
    for (auto _ : kState) {
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        spConnection->Dispatch(&kListener, KtNetConnection::DISPATCH_PER_FRAME);
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        uiExpected += KtNetConnection::DISPATCH_PER_FRAME;
        // The frames taken go back behind the rest: the buffer is full again.
        kState.PauseTiming();
        kSocket.StoreReceived(kFull.data(), uiTaken);
        kState.ResumeTiming();
    }
    if (kListener.m_uiHeard != uiExpected || !spConnection->IsConnected()) {
        kState.SkipWithError("messages were lost");
    }
    kState.counters["buffered_bytes"] = static_cast<double>(kFull.size());
    kState.SetItemsProcessed(static_cast<std::int64_t>(kListener.m_uiHeard));
    CheckAllocations(kState, uiAllocations);
    spConnection->Close();
}
BENCHMARK(BM_Dispatch100FromAFullBuffer)->Arg(3)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int iArgc, char** ppcArgv) {
    winsock::WSADATA kData{};
    winsock::WSAStartup(winsock::WINSOCK_HIGH_VERSION, &kData);
    benchmark::Initialize(&iArgc, ppcArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    winsock::WSACleanup();
    return g_bAllocated ? 1 : 0;
}
