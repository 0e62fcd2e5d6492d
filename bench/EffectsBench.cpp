// The effect manager's frame: EffectManager::Update over 500 running effects, 100 of them with
// an after-image trail (a two-edge ribbon sampling its dummies, trimming and rebuilding its
// mesh every frame), beside the engine's own update of the same 500 subtrees (NiNode::Update
// of each effect's root, as the World's effect root updates them) in the same process. Goal:
// the manager's update costs at most twice the engine's (`ratio` of `manager_us` over
// `engine_us` beside `goal_ratio` 2), with no allocation per frame once the effects run
// (`allocs_per_iter`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::uint32_t kEffects = 500;
constexpr std::uint32_t kTrails = 100;
constexpr float kFrame = 1.0f / 60.0f;

NiNodePtr Node(const char* pcName) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

NiTriShape* Plane(float fSize) {
    auto* pkVertices = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(fSize, 0.0f, 0.0f),
                                       NiPoint3(0.0f, fSize, 0.0f)};
    auto* pusTriangles = new std::uint16_t[3]{0, 1, 2};
    auto* pkPlane = new NiTriShape(
        new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles));
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkPlane->AttachPropertyRef(pkAlpha);
    return pkPlane;
}

// An effect model: a few nodes holding planes, and with bTrail the trail "AfterImg000" (its
// plane, the two dummies ten units apart, "Type 0 Width 8.0").
NiNodePtr Model(bool bTrail) {
    NiNodePtr spRoot = Node("Scene Root");
    for (int i = 0; i < 4; i++) {
        NiNodePtr spPart = Node("Part");
        spPart->SetTranslate(static_cast<float>(i), 0.0f, 0.0f);
        spPart->AttachChild(Plane(2.0f));
        spRoot->AttachChild(spPart);
    }
    if (bTrail) {
        NiNodePtr spTrail = Node("AfterImg000");
        spTrail->AttachChild(Plane(4.0f));
        NiNodePtr spDummy0 = Node("AftImgDummy0");
        NiNodePtr spDummy1 = Node("AftImgDummy1");
        spDummy1->SetTranslate(0.0f, 0.0f, 10.0f);
        spTrail->AttachChild(spDummy0);
        spTrail->AttachChild(spDummy1);
        NiTextKey kKey(0.0f, "Type 0 Width 8.0");
        auto* pkKeys = new NiTextKeyExtraData;
        pkKeys->SetKeys(&kKey, 1);
        spTrail->AddExtraData("Settings", pkKeys);
        spRoot->AttachChild(spTrail);
    }
    spRoot->Update(0.0f);
    return spRoot;
}

// 500 looping effects started at time 0 and run for a second, their roots (and the trails')
// kept for the engine's update.
class RunningEffects {
public:
    RunningEffects() {
        NiInit();
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        EffectManager::Init();
        PublishFrameTime(0.0f);
        for (std::uint32_t i = 0; i < kEffects; i++) {
            const bool bTrail = i < kTrails;
            Effect* pkEffect = new Effect(Model(bTrail), bTrail, nullptr);
            pkEffect->SetLoop(true);
            pkEffect->SetPosition(NiPoint3(static_cast<float>(i % 25) * 20.0f,
                                           static_cast<float>(i / 25) * 20.0f, 0.0f));
            EffectManager::Register(pkEffect);
            EffectManager::StartEffect(pkEffect);
            m_kRoots.push_back(pkEffect->GetModel());
            for (const NiRefPtr<Effect>& spTrail : pkEffect->GetSubEffects()) {
                m_kRoots.push_back(spTrail->GetModel());
                m_uiTrails++;
            }
        }
        for (int i = 0; i < 60; i++) {
            Step();
        }
    }
    ~RunningEffects() { EffectManager::Clear(); }

    RunningEffects(const RunningEffects&) = delete;
    RunningEffects& operator=(const RunningEffects&) = delete;

    // Step
    //   One frame: the engine's update of every root, then the manager's.
    void Step() {
        m_fTime += kFrame;
        PublishFrameTime(m_fTime);
        UpdateRoots();
        EffectManager::Update(m_fTime);
    }

    void UpdateRoots() {
        for (NiNode* pkRoot : m_kRoots) {
            pkRoot->Update(m_fTime);
        }
    }

    float m_fTime = 0.0f;
    std::uint32_t m_uiTrails = 0;
    std::vector<NiNode*> m_kRoots;

private:
    TempFolder m_kFolder;
};

void BM_EffectManagerUpdate(benchmark::State& kState) {
    RunningEffects kRunning;
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    std::chrono::duration<double, std::micro> kManager{0.0};
    std::chrono::duration<double, std::micro> kEngine{0.0};
    for (auto _ : kState) {
        kRunning.m_fTime += kFrame;
        PublishFrameTime(kRunning.m_fTime);
        const auto kEngineStart = std::chrono::steady_clock::now();
        kRunning.UpdateRoots();
        const auto kManagerStart = std::chrono::steady_clock::now();
        EffectManager::Update(kRunning.m_fTime);
        const auto kEnd = std::chrono::steady_clock::now();
        kEngine += kManagerStart - kEngineStart;
        kManager += kEnd - kManagerStart;
    }
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dFrames = static_cast<double>(kState.iterations());
    const double dManager = kManager.count() / dFrames;
    const double dEngine = kEngine.count() / dFrames;
    kState.counters["effects"] = EffectManager::GetCount();
    kState.counters["trails"] = kRunning.m_uiTrails;
    kState.counters["manager_us"] = dManager;
    kState.counters["engine_us"] = dEngine;
    kState.counters["ratio"] = dManager / dEngine;
    kState.counters["goal_ratio"] = 2.0;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dFrames;
    if (EffectManager::GetCount() != kEffects || kRunning.m_uiTrails != kTrails) {
        kState.SkipWithError("not every effect or trail runs");
    } else if (ullAllocations != 0) {
        kState.SkipWithError("the update allocated");
    }
}
BENCHMARK(BM_EffectManagerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
