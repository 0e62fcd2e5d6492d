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
//
// BM_BattleFrame: a battle frame of 200 department 7 and 9 messages through the same dispatch on
// the game framework of the whole client, started headless on the sample data and entered on the
// sample zone (as bench_game_enter enters it). The frame makes 50 characters and fights with
// them, in this order:
//   the records (17): 7/7 with 20 players, 7/9 with 20 monsters (sample mob 1), 5 x 7/6 and
//      5 x 7/8 of one more each, then 5 x 7/6 updating players of the list (moved);
//   the battle (173, shuffled): 30 x 9/71 casts (15 monsters on players, 15 players on
//      monsters), 68 x 9/72 hits of those pairs (10 of them killing a monster), 15 x 9/73 hits
//      without damage, 20 x 9/2 target vitals, 20 x 9/14 player HP, 10 x 9/15 player SP,
//      10 x 9/83 target pips;
//   the deaths (10): 9/74 of the killed monsters by their players.
// Between frames, outside the time, every character but the player's, every effect and every
// damage number go, so that each frame starts from the same field. After the warm frame the 50
// characters must be there and the 10 monsters dead, and every frame must answer every body whole
// (else an error row and exit code 1). Goal: no goal: a measurement. Counters: `us_per_frame`,
// `ns_per_message`, `records_us` (the 17 records), `battle_ns_per_message` (the other 183),
// `allocs_per_frame`, the mean of a message of each command in microseconds (`us_9_72`), and
// `number_root_slots`, the child slots of the damage numbers' screen root after the run (the
// hits' number groups leave it detached, but their slots stay).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/RunningClient.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/DebugOutput.h"
#include "testkit/AllocationCounter.h"
#include "testkit/BriefRecordBuilders.h"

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

// The battle frame -------------------------------------------------------------------------------

constexpr std::uint32_t kPlayers = 25;
constexpr std::uint32_t kMonsters = 25;
constexpr std::uint32_t kListed = 20;
constexpr std::uint32_t kUpdated = 5;
constexpr std::uint32_t kPairs = 30;
constexpr std::uint32_t kHits = 68;
constexpr std::uint32_t kKills = 10;
constexpr std::uint32_t kNoDamageHits = 15;
constexpr std::uint32_t kTargetInfos = 20;
constexpr std::uint32_t kPlayerHPs = 20;
constexpr std::uint32_t kPlayerSPs = 10;
constexpr std::uint32_t kTargetPips = 10;
constexpr std::uint32_t kRecordMessages =
    2 + (kPlayers - kListed) + (kMonsters - kListed) + kUpdated;
constexpr std::uint32_t kBattleMessages =
    kPairs + kHits + kNoDamageHits + kTargetInfos + kPlayerHPs + kPlayerSPs + kTargetPips + kKills;
static_assert(kRecordMessages + kBattleMessages == kMessages);

constexpr std::uint16_t kFirstPlayer = 1000;
constexpr std::uint16_t kFirstMonster = 2000;
// The sample monster of "MobInfo.brn".
constexpr std::uint16_t kSampleMob = 1;
// The player classes of the field, aura classes among them.
constexpr std::uint8_t kClasses[] = {1, 6, 9, 11, 16};

bool g_bFailed = false;
// The client, made by the battle frame and stopped at the end of main.
RunningClient* g_pkClient = nullptr;

using Bytes = std::vector<std::uint8_t>;

// Writes the little-endian values of a message body in order.
class BodyWriter {
public:
    BodyWriter& U8(std::uint32_t uiValue) {
        m_kBytes.push_back(static_cast<std::uint8_t>(uiValue));
        return *this;
    }
    BodyWriter& U16(std::uint32_t uiValue) { return U8(uiValue).U8(uiValue >> 8); }
    BodyWriter& U32(std::uint32_t uiValue) { return U16(uiValue).U16(uiValue >> 16); }
    Bytes Take() { return std::move(m_kBytes); }

private:
    Bytes m_kBytes;
};

struct BattleMessage {
    std::uint32_t uiDepartment;
    std::uint32_t uiCommand;
    Bytes kBody;
};

std::uint16_t PlayerHandle(std::uint32_t ui) {
    return static_cast<std::uint16_t>(kFirstPlayer + ui);
}
std::uint16_t MonsterHandle(std::uint32_t ui) {
    return static_cast<std::uint16_t>(kFirstMonster + ui);
}

// The 200 messages around a point of the field (the player's), the records first and the deaths
// last.
class BattleFrame {
public:
    BattleFrame(std::uint32_t uiX, std::uint32_t uiY) : m_uiX(uiX), m_uiY(uiY) {
        AddRecords();
        std::vector<BattleMessage> kBattle = BattleMessages();
        std::mt19937 kRandom(9);
        std::shuffle(kBattle.begin(), kBattle.end(), kRandom);
        for (BattleMessage& kMessage : kBattle) {
            m_kMessages.push_back(std::move(kMessage));
        }
        // The deaths of the monsters the killing hits left at 0 HP, by their players.
        for (std::uint32_t ui = 0; ui < kKills; ui++) {
            Add(9, 74, BodyWriter().U16(MonsterHandle(ui)).U16(PlayerHandle(ui)).Take());
        }
        for (const BattleMessage& kMessage : m_kMessages) {
            m_uiExpectedBytes += static_cast<std::uint32_t>(kMessage.kBody.size());
        }
    }

    // IsValid
    //   200 messages, each with a case of the table that takes its body whole.
    bool IsValid() const {
        const GameDispatchTable& kTable = GetGameDispatchTable();
        if (m_kMessages.size() != kMessages) {
            return false;
        }
        for (const BattleMessage& kMessage : m_kMessages) {
            const GameMessageCase* pkCase =
                kTable.Find(static_cast<std::uint16_t>(kMessage.uiDepartment),
                            static_cast<std::uint16_t>(kMessage.uiCommand));
            if (pkCase == nullptr || pkCase->m_eKind != GameMessageCase::KIND_HANDLER ||
                kMessage.kBody.size() < pkCase->m_uiLeastBody) {
                return false;
            }
        }
        return true;
    }

    std::uint32_t GetExpectedBytes() const { return m_uiExpectedBytes; }

    // Run
    //   The frame through the framework; the bytes it answered consumed, each message's real
    //   time added to its entry of rkNs (one per message) and the frame's returned.
    std::uint32_t Run(GameFrameWork& rkGame, std::vector<double>& rkNs, double& rdFrameNs) const {
        std::uint32_t uiConsumed = 0;
        const auto kStart = std::chrono::steady_clock::now();
        auto kAt = kStart;
        for (std::uint32_t ui = 0; ui < kMessages; ui++) {
            uiConsumed += Dispatch(rkGame, m_kMessages[ui]);
            const auto kDone = std::chrono::steady_clock::now();
            rkNs[ui] += std::chrono::duration<double, std::nano>(kDone - kAt).count();
            kAt = kDone;
        }
        rdFrameNs = std::chrono::duration<double, std::nano>(kAt - kStart).count();
        return uiConsumed;
    }

    // GetMessage
    //   The message at the index of the frame.
    const BattleMessage& GetMessage(std::uint32_t ui) const { return m_kMessages[ui]; }

private:
    static std::uint32_t Dispatch(GameFrameWork& rkGame, const BattleMessage& kMessage) {
        return rkGame.OnNetMessage(kMessage.uiDepartment, kMessage.uiCommand,
                                   static_cast<std::uint32_t>(kMessage.kBody.size()),
                                   kMessage.kBody.data());
    }

    void Add(std::uint32_t uiDepartment, std::uint32_t uiCommand, Bytes kBody) {
        m_kMessages.push_back({uiDepartment, uiCommand, std::move(kBody)});
    }

    // The characters stand in a ring of rows around the point, 10 units apart.
    std::uint32_t X(std::uint32_t ui) const { return m_uiX + 10 * (ui % 10); }
    std::uint32_t Y(std::uint32_t ui, std::uint32_t uiRow) const {
        return m_uiY + 10 * (ui / 10) + uiRow;
    }

    Bytes Player(std::uint32_t ui, std::uint32_t uiShift) const {
        const std::string kName = "Fighter" + std::to_string(ui);
        PlayerBriefBuilder kBrief;
        kBrief.Handle(PlayerHandle(ui))
            .Name(kName)
            .Position(X(ui) + uiShift, Y(ui, 0))
            .State(1)
            .Class(kClasses[ui % std::size(kClasses)])
            .Spare(static_cast<std::uint8_t>(20 + ui));
        return kBrief.Bytes();
    }

    Bytes Monster(std::uint32_t ui) const {
        MobBriefBuilder kBrief;
        kBrief.Handle(MonsterHandle(ui)).MobId(kSampleMob).Position(X(ui), Y(ui, 40));
        return kBrief.Bytes();
    }

    void AddRecords() {
        std::vector<BriefBytes> kPlayerList;
        std::vector<BriefBytes> kMonsterList;
        for (std::uint32_t ui = 0; ui < kListed; ui++) {
            kPlayerList.push_back(Player(ui, 0));
            kMonsterList.push_back(Monster(ui));
        }
        Add(7, 7, BriefList(kPlayerList));
        Add(7, 9, BriefList(kMonsterList));
        for (std::uint32_t ui = kListed; ui < kPlayers; ui++) {
            Add(7, 6, Player(ui, 0));
        }
        for (std::uint32_t ui = kListed; ui < kMonsters; ui++) {
            Add(7, 8, Monster(ui));
        }
        for (std::uint32_t ui = 0; ui < kUpdated; ui++) {
            Add(7, 6, Player(ui, 5));
        }
    }

    // The pair of a cast and its hits: the first half monsters on players, the rest players on
    // monsters; the killed monsters are those of the first kKills player pairs.
    struct Pair {
        std::uint16_t usAttacker;
        std::uint16_t usTarget;
        std::uint8_t ucKey;
    };
    static Pair PairOf(std::uint32_t ui) {
        const std::uint32_t uiHalf = kPairs / 2;
        const auto ucKey = static_cast<std::uint8_t>(1 + ui % 8);
        return ui < uiHalf ? Pair{MonsterHandle(ui), PlayerHandle(ui), ucKey}
                           : Pair{PlayerHandle(ui - uiHalf), MonsterHandle(ui - uiHalf), ucKey};
    }

    static std::vector<BattleMessage> BattleMessages() {
        std::vector<BattleMessage> kAll;
        const auto Add = [&kAll](std::uint32_t uiCommand, Bytes kBody) {
            kAll.push_back({9, uiCommand, std::move(kBody)});
        };
        std::uint16_t usSequence = 1;
        for (std::uint32_t ui = 0; ui < kPairs; ui++) {
            const Pair kPair = PairOf(ui);
            Add(71, BodyWriter()
                        .U16(kPair.usAttacker)
                        .U16(kPair.usTarget)
                        .U8(1)
                        .U16(800)
                        .U8(kPair.ucKey)
                        .U8(kPair.ucKey)
                        .Take());
        }
        for (std::uint32_t ui = 0; ui < kHits; ui++) {
            const std::uint32_t uiPair = ui % kPairs;
            const Pair kPair = PairOf(uiPair);
            // The last round of hits of the first player pairs kills their monsters.
            const bool bKills =
                ui >= kHits - kPairs && uiPair >= kPairs / 2 && uiPair < kPairs / 2 + kKills;
            Add(72, BodyWriter()
                        .U16(kPair.usAttacker)
                        .U16(kPair.usTarget)
                        .U8(0)
                        .U16(40 + ui)
                        .U32(bKills ? 0 : 1000 - ui)
                        .U16(usSequence++)
                        .U8(0)
                        .U8(kPair.ucKey)
                        .Take());
        }
        for (std::uint32_t ui = 0; ui < kNoDamageHits; ui++) {
            const Pair kPair = PairOf(2 * ui);
            Add(73, BodyWriter()
                        .U16(kPair.usAttacker)
                        .U16(kPair.usTarget)
                        .U8(3)
                        .U32(900)
                        .U16(usSequence++)
                        .U8(0)
                        .U8(kPair.ucKey)
                        .Take());
        }
        for (std::uint32_t ui = 0; ui < kTargetInfos; ui++) {
            const std::uint16_t usHandle =
                ui % 2 == 0 ? PlayerHandle(ui / 2) : MonsterHandle(kKills + ui / 2);
            Add(2, BodyWriter()
                       .U8(0)
                       .U16(usHandle)
                       .U32(800)
                       .U32(1000)
                       .U32(50)
                       .U32(100)
                       .U8(30)
                       .U16(usSequence++)
                       .Take());
        }
        for (std::uint32_t ui = 0; ui < kPlayerHPs; ui++) {
            Add(14, BodyWriter().U32(5000 - ui).U16(usSequence++).Take());
        }
        for (std::uint32_t ui = 0; ui < kPlayerSPs; ui++) {
            Add(15, BodyWriter().U32(300 - ui).Take());
        }
        for (std::uint32_t ui = 0; ui < kTargetPips; ui++) {
            Add(83, BodyWriter().U16(MonsterHandle(ui)).U8(ui % 4).Take());
        }
        return kAll;
    }

    std::uint32_t m_uiX;
    std::uint32_t m_uiY;
    std::vector<BattleMessage> m_kMessages;
    std::uint32_t m_uiExpectedBytes = 0;
};

// The damage numbers' step that ends every group of the frame: far past their life.
constexpr float kPastNumbers = 60.0f;

// ClearField
//   Every character but the player's, every effect and every damage number go: the next frame
//   makes its own again.
void ClearField() {
    CharManager::GetInstance().RemoveAll();
    EffectManager::ClearAll();
    DamageNumbers::Update(GetFrameNow() + kPastNumbers, World::GetInstance().GetMainCamera());
}

// CheckField
//   After a frame: the 50 characters are there and the killed monsters dead; the reason
//   otherwise.
std::string CheckField() {
    const CharManager& rkManager = CharManager::GetInstance();
    for (std::uint32_t ui = 0; ui < kPlayers; ui++) {
        if (rkManager.FindByHandle(PlayerHandle(ui)) == nullptr) {
            return "player " + std::to_string(ui) + " was not made";
        }
    }
    for (std::uint32_t ui = 0; ui < kMonsters; ui++) {
        const Char* pkMonster = rkManager.FindByHandle(MonsterHandle(ui));
        if (pkMonster == nullptr) {
            return "monster " + std::to_string(ui) + " was not made";
        }
        if ((ui < kKills) == pkMonster->IsAlive()) {
            return "monster " + std::to_string(ui) + (ui < kKills ? " is alive" : " is dead");
        }
    }
    return std::string();
}

// EnteredGame
//   The started client's game framework, entered on the sample zone once per process; null
//   (an error row) when it cannot be had.
GameFrameWork* EnteredGame(benchmark::State& kState) {
    if (g_pkClient == nullptr) {
        g_pkClient = new RunningClient;
    }
    if (!g_pkClient->IsReady()) {
        kState.SkipWithError(g_pkClient->GetError().c_str());
        return nullptr;
    }
    GameFrameWork& rkGame = g_pkClient->Game();
    if (!rkGame.IsEntered() && (!rkGame.Enter(nullptr) || !rkGame.IsEntered())) {
        kState.SkipWithError("the game does not enter");
        return nullptr;
    }
    rkGame.DispatchMessages();
    return &rkGame;
}

void BM_BattleFrame(benchmark::State& kState) {
    GameFrameWork* pkGame = EnteredGame(kState);
    if (pkGame == nullptr || g_PKMAINCHAR == nullptr) {
        g_bFailed = true;
        if (pkGame != nullptr) {
            kState.SkipWithError("no player's character");
        }
        return;
    }
    const NiPoint3& kAt = g_PKMAINCHAR->GetPositionRef();
    const BattleFrame kFrame(static_cast<std::uint32_t>(std::max(kAt.x, 0.0f)),
                             static_cast<std::uint32_t>(std::max(kAt.y, 0.0f)));
    if (!kFrame.IsValid()) {
        g_bFailed = true;
        kState.SkipWithError("a message of the battle frame has no handler that takes it whole");
        return;
    }
    const SilentTrace kSilent;
    GameFrameWork& rkGame = *pkGame;
    ClearField();
    std::vector<double> kNs(kMessages, 0.0);
    double dFrameNs = 0.0;
    std::uint32_t uiConsumed = kFrame.Run(rkGame, kNs, dFrameNs);
    std::string kField = CheckField();
    ClearField();
    if (kField.empty() && !DamageNumbers::GetGroups().empty()) {
        kField = "the damage numbers outlive the field's clearing";
    }
    if (!kField.empty()) {
        g_bFailed = true;
        std::fprintf(stderr, "BM_BattleFrame: %s\n", kField.c_str());
        kState.SkipWithError("the battle frame did not make its field");
        return;
    }
    std::fill(kNs.begin(), kNs.end(), 0.0);
    double dFrameSum = 0.0;
    std::uint64_t ullAllocations = 0;
    bool bWhole = uiConsumed == kFrame.GetExpectedBytes();
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        uiConsumed = kFrame.Run(rkGame, kNs, dFrameNs);
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        kState.SetIterationTime(dFrameNs / 1e9);
        dFrameSum += dFrameNs;
        bWhole = bWhole && uiConsumed == kFrame.GetExpectedBytes();
        ClearField();
    }
    if (!bWhole) {
        g_bFailed = true;
        kState.SkipWithError("the battle frame answered other bytes than its bodies");
        return;
    }
    const double dFrames = static_cast<double>(kState.iterations());
    double dRecordsSum = 0.0;
    for (std::uint32_t ui = 0; ui < kRecordMessages; ui++) {
        dRecordsSum += kNs[ui];
    }
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kMessages));
    kState.counters["us_per_frame"] = dFrameSum / dFrames / 1000.0;
    kState.counters["ns_per_message"] = dFrameSum / (dFrames * kMessages);
    kState.counters["records_us"] = dRecordsSum / dFrames / 1000.0;
    kState.counters["battle_ns_per_message"] =
        (dFrameSum - dRecordsSum) / (dFrames * kBattleMessages);
    kState.counters["allocs_per_frame"] = static_cast<double>(ullAllocations) / dFrames;
    // The damage numbers' screen root's child slots after the clearing: the ended groups'
    // nodes are detached, and the slots they leave show here.
    if (const NiNode* pkRoot = DamageNumbers::GetScreenRoot()) {
        kState.counters["number_root_slots"] = pkRoot->GetChildCount();
    }
    // The mean time of a message of each command ("us_9_72").
    std::vector<std::string> kNames;
    std::vector<double> kSums;
    std::vector<std::uint32_t> kCounts;
    for (std::uint32_t ui = 0; ui < kMessages; ui++) {
        const BattleMessage& kMessage = kFrame.GetMessage(ui);
        const std::string kName = "us_" + std::to_string(kMessage.uiDepartment) + "_" +
                                  std::to_string(kMessage.uiCommand);
        const auto kIt = std::find(kNames.begin(), kNames.end(), kName);
        const auto uiAt = static_cast<std::size_t>(kIt - kNames.begin());
        if (kIt == kNames.end()) {
            kNames.push_back(kName);
            kSums.push_back(0.0);
            kCounts.push_back(0);
        }
        kSums[uiAt] += kNs[ui];
        kCounts[uiAt]++;
    }
    for (std::size_t ui = 0; ui < kNames.size(); ui++) {
        kState.counters[kNames[ui]] = kSums[ui] / (dFrames * kCounts[ui]) / 1000.0;
    }
}
// 100 frames a run (three seconds of a fight at 30 frames a second), the same in every run.
BENCHMARK(BM_BattleFrame)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    SetDebugOutputEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_pkClient;
    return g_bFailed ? 1 : 0;
}
