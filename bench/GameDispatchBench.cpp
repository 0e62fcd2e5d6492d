// The game framework's message dispatch: a frame of 200 network messages through
// GameFrameWork::OnNetMessage (the event tree first, then the case of the department and
// command). The frame is a fixed, shuffled mix of the cases whose own work is nothing or a value
// set, so that the figure is the dispatch's own:
//   60 consume-and-ignore cases (8/4, 12/19, 35/78, 22/10),
//   60 inline cases that only set a value (19/28, 19/30, 9/53, 2/18, 19/27, 4/91),
//   60 messages without a case (departments 1, 50 and 43, and 19/999, 2/500),
//   20 bodies one byte short of their case's least (4/91, 2/66, 2/72, 12/14), dropped with their
//      trace line, which goes to a sink that does nothing.
//
// BM_DispatchFrame: the frame with an empty event tree. Goal: under 100 ns per message
// (`ns_per_message` beside `goal_ns`), no allocation once the first frame has run
// (`allocs_per_iter`: 0; an allocating run is an error row).
//
// BM_DispatchFrameWith1000Listeners: the same frame offered first to 1,000 listening nodes (100
// under the root, each with nine children). Goal: the broadcast under 50 ns per node
// (`ns_per_node` beside `goal_ns`: the time per message less the empty tree's, measured in the
// same run, over the 1,000 nodes), no allocation (`allocs_per_iter`: 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "platform/system/DebugOutput.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kMessages = 200;
constexpr std::uint32_t kTopNodes = 100;
constexpr std::uint32_t kChildrenEach = 9;
constexpr std::uint32_t kTreeNodes = kTopNodes * (1 + kChildrenEach);
// The frames of the empty tree timed beside the listeners' benchmark, its reference.
constexpr std::uint32_t kReferenceFrames = 20000;
// A department no message of the frame has: the listeners take nothing.
constexpr std::uint32_t kListenedDepartment = 60;

// What the frame expects of a message's case.
enum class Expect : std::uint8_t { Ignored, Inline, NoCase, Short };

struct MessageKind {
    std::uint16_t usDepartment;
    std::uint16_t usCommand;
    // The body length; for Short, unused (the case's least less one).
    std::uint32_t uiLength;
    Expect eExpect;
    std::uint32_t uiCount;
};

constexpr MessageKind kKinds[] = {
    {8, 4, 8, Expect::Ignored, 15},    {12, 19, 24, Expect::Ignored, 15},
    {35, 78, 40, Expect::Ignored, 15}, {22, 10, 12, Expect::Ignored, 15},
    {19, 28, 0, Expect::Inline, 12},   {19, 30, 0, Expect::Inline, 12},
    {9, 53, 0, Expect::Inline, 12},    {2, 18, 4, Expect::Inline, 12},
    {19, 27, 0, Expect::Inline, 6},    {4, 91, 1, Expect::Inline, 6},
    {1, 5, 16, Expect::NoCase, 15},    {50, 1, 16, Expect::NoCase, 15},
    {43, 7, 8, Expect::NoCase, 10},    {19, 999, 8, Expect::NoCase, 10},
    {2, 500, 8, Expect::NoCase, 10},   {4, 91, 0, Expect::Short, 5},
    {2, 66, 0, Expect::Short, 5},      {2, 72, 0, Expect::Short, 5},
    {12, 14, 0, Expect::Short, 5},
};

// The longest body of the frame; every message reads the front of one zeroed buffer.
constexpr std::uint32_t kBodyBytes = 256;

struct Message {
    std::uint32_t uiDepartment;
    std::uint32_t uiCommand;
    std::uint32_t uiLength;
};

// The frame's messages and the bytes the dispatch answers for the whole frame when no node
// takes a message: every body but those without a case.
class Frame {
public:
    Frame() : m_kBody(kBodyBytes, 0) {
        const GameDispatchTable& kTable = GetGameDispatchTable();
        for (const MessageKind& kKind : kKinds) {
            const GameMessageCase* pkCase = kTable.Find(kKind.usDepartment, kKind.usCommand);
            std::uint32_t uiLength = kKind.uiLength;
            switch (kKind.eExpect) {
            case Expect::Ignored:
                m_bValid = m_bValid && pkCase != nullptr &&
                           pkCase->m_eKind == GameMessageCase::KIND_IGNORE;
                break;
            case Expect::Inline:
                m_bValid = m_bValid && pkCase != nullptr &&
                           pkCase->m_eKind == GameMessageCase::KIND_INLINE &&
                           uiLength >= pkCase->m_uiLeastBody;
                break;
            case Expect::NoCase:
                m_bValid = m_bValid && pkCase == nullptr;
                break;
            case Expect::Short:
                m_bValid = m_bValid && pkCase != nullptr &&
                           pkCase->m_eKind != GameMessageCase::KIND_IGNORE &&
                           pkCase->m_uiLeastBody > 0 && pkCase->m_uiLeastBody <= kBodyBytes;
                uiLength = m_bValid ? pkCase->m_uiLeastBody - 1 : 0;
                break;
            }
            for (std::uint32_t i = 0; i < kKind.uiCount; i++) {
                m_kMessages.push_back({kKind.usDepartment, kKind.usCommand, uiLength});
                if (kKind.eExpect != Expect::NoCase) {
                    m_uiExpectedBytes += uiLength;
                }
            }
        }
        m_bValid = m_bValid && m_kMessages.size() == kMessages;
        std::mt19937 kRandom(7);
        std::shuffle(m_kMessages.begin(), m_kMessages.end(), kRandom);
    }

    bool IsValid() const { return m_bValid; }
    std::uint32_t GetExpectedBytes() const { return m_uiExpectedBytes; }

    // Run
    //   The frame through the framework; the bytes it answered consumed.
    std::uint32_t Run(GameFrameWork& rkGame) const {
        std::uint32_t uiConsumed = 0;
        const std::uint8_t* pucBody = m_kBody.data();
        for (const Message& kMessage : m_kMessages) {
            uiConsumed += rkGame.OnNetMessage(kMessage.uiDepartment, kMessage.uiCommand,
                                              kMessage.uiLength, pucBody);
        }
        return uiConsumed;
    }

private:
    std::vector<std::uint8_t> m_kBody;
    std::vector<Message> m_kMessages;
    std::uint32_t m_uiExpectedBytes = 0;
    bool m_bValid = true;
};

const Frame& TheFrame() {
    static const Frame s_kFrame;
    return s_kFrame;
}

// The dropped messages' trace lines go nowhere.
void DiscardTrace(const char*) {}

// Installs the silent sink for a benchmark's life and restores the one before.
class SilentTrace {
public:
    SilentTrace() : m_kBefore(SetDebugOutputSink(&DiscardTrace)) {}
    ~SilentTrace() { SetDebugOutputSink(m_kBefore); }
    SilentTrace(const SilentTrace&) = delete;
    SilentTrace& operator=(const SilentTrace&) = delete;

private:
    DebugOutputSink m_kBefore;
};

// A node that looks at every message offered and takes those of its department.
class ListeningNode : public EventTreeNode {
public:
    explicit ListeningNode(EventTreeNode* pkParent) : EventTreeNode(pkParent) {}
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override {
        static_cast<void>(uiCommand);
        static_cast<void>(uiLength);
        static_cast<void>(pucBody);
        m_uiSeen++;
        return uiDepartment == kListenedDepartment;
    }
    std::uint64_t GetSeen() const { return m_uiSeen; }

private:
    std::uint64_t m_uiSeen = 0;
};

// RunFrames
//   The benchmark's loop over the frame after one warm frame, with its counters; false (and an
//   error row) when a frame allocated or answered other bytes than expected.
bool RunFrames(benchmark::State& kState, GameFrameWork& rkGame, double& rdNsPerMessage) {
    const Frame& kFrame = TheFrame();
    std::uint32_t uiConsumed = kFrame.Run(rkGame);
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        uiConsumed = kFrame.Run(rkGame);
        benchmark::DoNotOptimize(uiConsumed);
    }
    const std::chrono::duration<double, std::nano> kElapsed =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dIterations = static_cast<double>(kState.iterations());
    rdNsPerMessage = kElapsed.count() / (dIterations * kMessages);
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kMessages));
    kState.counters["ns_per_message"] = rdNsPerMessage;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
    if (ullAllocations != 0) {
        kState.SkipWithError("a frame allocated");
        return false;
    }
    if (uiConsumed != kFrame.GetExpectedBytes()) {
        kState.SkipWithError("the frame answered other bytes than its cases consume");
        return false;
    }
    return true;
}

void BM_DispatchFrame(benchmark::State& kState) {
    if (!TheFrame().IsValid()) {
        kState.SkipWithError("a message of the frame does not have the case it stands for");
        return;
    }
    const SilentTrace kSilent;
    GameFrameWork kGame;
    double dNsPerMessage = 0.0;
    if (RunFrames(kState, kGame, dNsPerMessage)) {
        kState.counters["goal_ns"] = 100;
    }
}
BENCHMARK(BM_DispatchFrame)->Unit(benchmark::kMicrosecond);

void BM_DispatchFrameWith1000Listeners(benchmark::State& kState) {
    const Frame& kFrame = TheFrame();
    if (!kFrame.IsValid()) {
        kState.SkipWithError("a message of the frame does not have the case it stands for");
        return;
    }
    const SilentTrace kSilent;
    GameFrameWork kGame;

    // The reference: the empty tree's time per message, in this run.
    kFrame.Run(kGame);
    const auto kReferenceStart = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < kReferenceFrames; i++) {
        benchmark::DoNotOptimize(kFrame.Run(kGame));
    }
    const std::chrono::duration<double, std::nano> kReference =
        std::chrono::steady_clock::now() - kReferenceStart;
    const double dEmptyNsPerMessage =
        kReference.count() / (static_cast<double>(kReferenceFrames) * kMessages);

    std::vector<EventTreeNodePtr> kTops;
    const ListeningNode* pkProbe = nullptr;
    for (std::uint32_t i = 0; i < kTopNodes; i++) {
        auto* pkTop = new ListeningNode(nullptr);
        kTops.emplace_back(pkTop);
        for (std::uint32_t j = 0; j < kChildrenEach; j++) {
            pkProbe = new ListeningNode(pkTop);
        }
    }
    EventTreeNode::FrameUpdate(0.0f);

    double dNsPerMessage = 0.0;
    if (RunFrames(kState, kGame, dNsPerMessage)) {
        // Every frame, the warm one included, reached the last node made.
        const std::uint64_t ullFrames = static_cast<std::uint64_t>(kState.iterations()) + 1;
        if (pkProbe == nullptr || pkProbe->GetSeen() != ullFrames * kMessages) {
            kState.SkipWithError("a listener was not offered every message");
        } else {
            kState.counters["empty_ns_per_message"] = dEmptyNsPerMessage;
            kState.counters["ns_per_node"] = (dNsPerMessage - dEmptyNsPerMessage) / kTreeNodes;
            kState.counters["goal_ns"] = 50;
            kState.counters["nodes"] = kTreeNodes;
        }
    }
    for (const EventTreeNodePtr& spTop : kTops) {
        EventTreeNode::GetRoot().RemoveChild(spTop);
    }
}
BENCHMARK(BM_DispatchFrameWith1000Listeners)->Unit(benchmark::kMicrosecond);

} // namespace
