// The characters' frame on a crowded map of the sample data folder: 300 listed characters, 200
// NPC-like ones farther than the player's view range standing idle and 100 players near the
// player walking, each with its model built; one frame is CharManager::Update and the world's layer
// update (UpdateInLayer) of every character.
//   BM_CharFrame        one frame; the far NPCs are measured apart from the animated players by
//                       timing the two groups' updates on their own
//   BM_ListMessageFrame the worst frame after a 50-player list message (the builds wait in the
//                       queue and one runs every second frame) against an ordinary frame
// Goals: under 1 us per far NPC (`far_npc_us` beside `goal_far_us`), under 25 us per animated
// character (`animated_us` beside `goal_animated_us`), no heap allocation per frame after the
// first (`allocs_per_frame`); the worst frame after the list costs one warm model build more
// than an ordinary frame (`worst_frame_ms`, `ordinary_frame_ms`, `warm_build_ms`).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/SampleClientFolder.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/AllocationCounter.h"
#include "testkit/BriefRecordBuilders.h"

namespace {

constexpr std::uint32_t kFarNpcs = 200;
constexpr std::uint32_t kNearPlayers = 100;
constexpr std::uint32_t kListPlayers = 50;
constexpr std::uint32_t kViewRange = 1500;
constexpr float kFrame = 1.0f / 60.0f;

// The sample folder as the client folder, with the tables the characters read.
const SampleClientFolder& World() {
    static const SampleClientFolder s_kWorld;
    return s_kWorld;
}

std::uint16_t HandleOf(std::uint32_t i) {
    return static_cast<std::uint16_t>(1 + (i * 211u) % 60000u);
}

// A player record i: near ones stand within 300 of the player at the origin, NPC-like ones
// (player kind 4) on a ring 3000 away.
BriefBytes Record(std::uint32_t i, bool bFar) {
    const std::uint32_t uiX = bFar ? 20000 + 3000 + (i % 40) * 10 : 20000 + (i % 10) * 30;
    const std::uint32_t uiY = bFar ? 20000 + (i / 40) * 10 : 20000 + ((i / 10) % 10) * 30;
    PlayerBriefBuilder kPlayer;
    kPlayer.Handle(HandleOf(i))
        .Name((bFar ? "Npc" : "Player") + std::to_string(i))
        .Position(uiX, uiY)
        .Direction(static_cast<std::uint8_t>(i % 180))
        .State(1)
        .Class(1)
        .PlayerKind(bFar ? 4 : 0);
    return kPlayer.Bytes();
}

bool AddList(std::uint32_t uiFirst, std::uint32_t uiCount, bool bFar) {
    std::vector<BriefBytes> kRecords;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        kRecords.push_back(Record(uiFirst + i, bFar));
    }
    const BriefBytes kList = BriefList(kRecords);
    return CharManager::GetInstance().AddPlayersFromBriefList(kList.data(), kList.size());
}

// The crowd: the player's own character at the centre and every model built and walking.
class Crowd {
public:
    bool Build() {
        CharManager& kManager = CharManager::GetInstance();
        kManager.RemoveEverything();
        if (!World().IsReady() || !kManager.CreateMainChar()) {
            return false;
        }
        g_PKMAINCHAR->SetHandle(65000); // outside the listed handles
        g_PKMAINCHAR->m_uiViewRange = kViewRange;
        g_PKMAINCHAR->SetPosition(NiPoint3(20000.0f, 20000.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        for (std::uint32_t i = 0; i < kFarNpcs; i += kListPlayers) {
            if (!AddList(i, kListPlayers, true)) {
                return false;
            }
        }
        for (std::uint32_t i = 0; i < kNearPlayers; i += kListPlayers) {
            if (!AddList(kFarNpcs + i, kListPlayers, false)) {
                return false;
            }
        }
        m_spLayer = new NiNode;
        m_kFar.clear();
        m_kNear.clear();
        for (std::uint32_t i = 0; i < kFarNpcs + kNearPlayers; i++) {
            Char* pkChar = kManager.FindByHandle(HandleOf(i));
            if (pkChar == nullptr || !kManager.FlushPendingBuild(pkChar) ||
                pkChar->GetActorManager() == nullptr) {
                return false;
            }
            // The far NPCs stand idle; the players near the player walk.
            if (i < kFarNpcs) {
                m_kFar.push_back(pkChar);
                pkChar->PlayIdle(false);
            } else {
                m_kNear.push_back(pkChar);
                pkChar->PlayFamilySequence(200000, 1000);
            }
        }
        // Two frames settle the first update's clocks and fades.
        Frame();
        Frame();
        return true;
    }

    // Frame: the manager's update, then the world's layer update of every character.
    void Frame() {
        m_fTime += kFrame;
        CharManager::GetInstance().Update(m_fTime);
        for (Char* pkChar : m_kFar) {
            pkChar->UpdateInLayer(m_spLayer, m_fTime);
        }
        for (Char* pkChar : m_kNear) {
            pkChar->UpdateInLayer(m_spLayer, m_fTime);
        }
    }

    // GroupFrame: one group's part of a frame (UpdateNearMainChar and the layer update).
    void GroupFrame(const std::vector<Char*>& kGroup) {
        m_fTime += kFrame;
        for (Char* pkChar : kGroup) {
            pkChar->UpdateNearMainChar(m_fTime);
            pkChar->UpdateInLayer(m_spLayer, m_fTime);
        }
    }

    std::vector<Char*> m_kFar;
    std::vector<Char*> m_kNear;
    NiNodePtr m_spLayer;
    float m_fTime = 1.0f;
};

double Seconds(std::chrono::steady_clock::time_point kStart) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void BM_CharFrame(benchmark::State& kState) {
    Crowd kCrowd;
    if (!kCrowd.Build()) {
        kState.SkipWithError("the crowd was not built");
        return;
    }
    // The players must really animate: their walk's time moves from frame to frame.
    const NiControllerSequence* pkWalk = kCrowd.m_kNear.front()->GetCurrentSequenceObject();
    const float fWalkBefore = pkWalk != nullptr ? pkWalk->GetLastTime() : 0.0f;
    kCrowd.Frame();
    if (pkWalk == nullptr || pkWalk->GetLastTime() == fWalkBefore) {
        kState.SkipWithError("the players do not animate");
        return;
    }
    std::uint64_t ullAllocations = 0;
    double dFar = 0.0;
    double dNear = 0.0;
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        kCrowd.Frame();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        kState.PauseTiming();
        auto kStart = std::chrono::steady_clock::now();
        kCrowd.GroupFrame(kCrowd.m_kFar);
        dFar += Seconds(kStart);
        kStart = std::chrono::steady_clock::now();
        kCrowd.GroupFrame(kCrowd.m_kNear);
        dNear += Seconds(kStart);
        kState.ResumeTiming();
    }
    const double dIterations = static_cast<double>(kState.iterations());
    std::uint32_t uiCulled = 0;
    for (Char* pkChar : kCrowd.m_kFar) {
        uiCulled += pkChar->GetRootNode()->GetAppCulled() ? 1u : 0u;
    }
    kState.counters["far_npc_us"] = dFar * 1e6 / (dIterations * kFarNpcs);
    kState.counters["goal_far_us"] = 1;
    kState.counters["animated_us"] = dNear * 1e6 / (dIterations * kNearPlayers);
    kState.counters["goal_animated_us"] = 25;
    kState.counters["allocs_per_frame"] = static_cast<double>(ullAllocations) / dIterations;
    kState.counters["far_culled"] = uiCulled;
    if (uiCulled != kFarNpcs) {
        kState.SkipWithError("a far NPC was not culled");
    }
    CharManager::GetInstance().RemoveEverything();
}
BENCHMARK(BM_CharFrame)->Unit(benchmark::kMicrosecond);

void BM_ListMessageFrame(benchmark::State& kState) {
    double dWorst = 0.0;
    double dOrdinary = 0.0;
    double dBuild = 0.0;
    for (auto _ : kState) {
        kState.PauseTiming();
        Crowd kCrowd;
        if (!kCrowd.Build()) {
            kState.SkipWithError("the crowd was not built");
            return;
        }
        // An ordinary frame, the warm cost of one model build, then the list and its frames.
        auto kStart = std::chrono::steady_clock::now();
        kCrowd.Frame();
        const double dFrame = Seconds(kStart);
        kState.ResumeTiming();
        if (!AddList(kFarNpcs + kNearPlayers, kListPlayers, false)) {
            kState.SkipWithError("the list was refused");
            return;
        }
        double dWorstHere = 0.0;
        for (std::uint32_t uiFrame = 0; uiFrame < 2 * kListPlayers + 2; uiFrame++) {
            kStart = std::chrono::steady_clock::now();
            kCrowd.Frame();
            dWorstHere = std::max(dWorstHere, Seconds(kStart));
        }
        kState.PauseTiming();
        Char* pkProbe = CharManager::GetInstance().FindByHandle(HandleOf(kFarNpcs));
        kStart = std::chrono::steady_clock::now();
        if (pkProbe != nullptr) {
            pkProbe->BuildModel(true, 0);
        }
        const double dBuildHere = Seconds(kStart);
        dWorst = std::max(dWorst, dWorstHere);
        dOrdinary += dFrame;
        dBuild += dBuildHere;
        if (CharManager::GetInstance().GetPendingBuildCount() != 0) {
            kState.SkipWithError("a build was left in the queue");
        }
        CharManager::GetInstance().RemoveEverything();
        kState.ResumeTiming();
    }
    const double dIterations = static_cast<double>(kState.iterations());
    kState.counters["worst_frame_ms"] = dWorst * 1e3;
    kState.counters["ordinary_frame_ms"] = dOrdinary * 1e3 / dIterations;
    kState.counters["warm_build_ms"] = dBuild * 1e3 / dIterations;
}
BENCHMARK(BM_ListMessageFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
