/*
 * Drives a sky model's controllers from the game clock instead of the frame time. SetNode comes
 * first: it starts the controllers and measures the length by which Update scales the day.
 */
#include "client/world/SkyAnimator.h"

#include "client/shell/KtSessionInfo.h"
#include "client/world/DayCycle.h"
#include "client/world/World.h"
#include "engine-ext/AnimControllerSet.h"

SkyAnimator::~SkyAnimator() = default;

void SkyAnimator::SetNode(NiNode* pkNode) {
    Clear();
    m_spNode = pkNode;
    if (pkNode == nullptr) {
        return;
    }
    AnimControllerSet kSet;
    kSet.Collect(pkNode);
    kSet.StartAll(0.0f);
    m_iAnimationLength = static_cast<std::int32_t>(kSet.GetEndTime());
}

bool SkyAnimator::Init() {
    return true;
}

void SkyAnimator::Update(float fTime) {
    World& kWorld = World::GetInstance();
    if (!m_spNode || kWorld.GetCurrentMapInfo() == nullptr) {
        return;
    }
    const float fClock = KtSessionInfo::Get().UpdateGameClock(fTime);
    if (kWorld.GetCurrentMapName().Equals(Name12("KDVictor"))) {
        m_spNode->Update(fClock);
        return;
    }
    // With a length of 60 the divisor is 14400 / 60 = 240, so clock 7200 shows second 30.
    m_spNode->Update(fClock / (DayCycle::kDayLength / static_cast<float>(m_iAnimationLength)));
}

void SkyAnimator::Clear() {
    m_spNode = nullptr;
    m_iAnimationLength = 0;
}
